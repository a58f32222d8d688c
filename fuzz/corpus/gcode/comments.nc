; header G-Code
%
N10 G0 X1 (move) Y2
G1 x3 Y4 F100 S200
