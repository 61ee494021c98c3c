program p;
var a,b:integer;
begin
 case a of 5: a:=b; 6: b:=a; end
 case b of 7: a:=a; end
end
