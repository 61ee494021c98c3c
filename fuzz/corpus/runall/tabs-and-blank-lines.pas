program p;
   
	var a:integer

begin end
