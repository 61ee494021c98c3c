Data Segment
     A    dw    ?
     B    dw    ?
     C    dw    ?
Data ends

Code Segment
     assume cs:code,ds:data
START:
     mov ax,data
     mov ds,ax

     ; A:=B
     mov AX,B
     mov A,AX

     ; A:=C
     mov AX,C
     mov A,AX

     ; CASE
     mov AX,A
     cmp AX,5
     je  _M1
     jmp _M1a
_M1:
     ; C:=B
     mov AX,B
     mov C,AX
     jmp _N1
_M1a:
     cmp AX,10
     je  _M2
     jmp _M2a
_M2:
     ; B:=C
     mov AX,C
     mov B,AX
     jmp _N1
_M2a:
_N1:
     ; C:=A
     mov AX,A
     mov C,AX

     mov ax,4c00h
     int 21h
Code ends
END START
