program прог; var а:integer begin а:=а end
