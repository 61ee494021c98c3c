program lum;
var a,b:integer;
      c:integer
begin
  a:=b;
  a:=c;
  case a of 
    5: c:=b;
   10: b:=c;
  end
  c:=a
end
