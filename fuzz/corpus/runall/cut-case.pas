program p; var a:integer begin end case a of 5: a:=a;
