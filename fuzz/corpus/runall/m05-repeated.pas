PROGRAM LUM ; VAR A , A , B : INTEGER ; C : INTEGER BEGIN A := B ; A := C ; CASE A OF 5 : C := B ; 10 : B := C ; END C := A END
