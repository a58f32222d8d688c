(a 25 x 10 mm plate with a rounded corner)
G1 X20 F400 S3500
G3 X5 Y5 R5
G1 Y5
G4 H1.5 X-25
G1 Y-10
