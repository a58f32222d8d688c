(one element of a row: a 10 x 10 mm notch, with the moves around it)
N1 G98 U1
G1 X5 F500
G99
N2 G98 U2
G1 Y10
G1 X10
G1 Y-10
G99
N3 G98 U3
G1 X5
G99
N4 G98 U4
G99
N5 G98 U5
G1 Y20
G99
N6 G98 U6
G1 Y5
G99
