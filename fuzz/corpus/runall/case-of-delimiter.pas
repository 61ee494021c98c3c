program p; var a:integer begin end case ; of 5: a:=a; end
