#!/usr/bin/env python3
"""Writes a demo file for --timedemo: one lap round the candles, RECORDS
24-byte camera records (position, pitch, yaw, roll as little-endian floats).
    python3 bench/orbit_demo.py FILE [RECORDS]"""
import math
import struct
import sys

records = int(sys.argv[2]) if len(sys.argv) > 2 else 1200
with open(sys.argv[1], "wb") as out:
    for i in range(records):
        t = 2 * math.pi * i / records
        out.write(struct.pack("<6f", 300 * math.sin(t), 170 + 30 * math.sin(2 * t),
                              -300 * math.cos(t), 0.45, -t, 0.0))
