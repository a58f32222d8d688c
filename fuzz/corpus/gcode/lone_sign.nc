G1 X-
