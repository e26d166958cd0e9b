"""Texts these tables must hold verbatim, with the keys and positions they
stand at. The writers place them and mark them "quoted"; any text the rules
produce that equals one of them at one of its keys is marked "quoted" too.
The rules reproduce most of these byte for byte (the tool checks which), so
the list is as much a test of the rules as a source of data.
"""

PLAIN_4_4 = ("00 99 23 1C 00 33 4E 83 60 89 23 00 00 33 00 00 99 23 1C 00 2C 40 00 33 55 82 40 89 "
             "33 00 00 99 33 4D 81 20 89 23 00 00 2C 00 00 33 00 00 99 23 1C 00 33 4F 83 60 89 23 00 "
             "00 33 00 00 99 23 1C 00 2C 40 00 33 57 82 40 89 33 00 00 99 33 4F 81 20 89 23 00 00 2C "
             "00 00 33 00")
PLAIN_2_4 = ("00 99 23 1C 00 33 4E 83 60 89 23 00 00 33 00 00 99 23 1C 00 2C 40 00 33 55 82 40 89 "
             "33 00 00 99 33 4D 81 20 89 23 00 00 2C 00 00 33 00")

ROOT_1 = "00 91 R24 64 83 60 81 R24 00"
FINAL_3840 = "00 91 R18 64 9E 00 81 R18 00"
SILENT_2 = "00 91 24 00 87 40 81 24 00"
SILENT_4 = "00 91 24 00 8F 00 81 24 00"
ROOT_151 = "00 91 R24 64 86 20 81 R24 00"

COMP_1 = ("81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 82 40 80 m1 00 00 m2 00 00 m3 00 "
          "00 m4 00 00 m5 00")
COMP_151_B = ("81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 20 80 m1 00 00 m2 00 00 m3 00 "
              "00 m4 00 00 m5 00 00 90 32 01 85 00 80 32 00")
COMP_152_A = ("00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 83 60 80 m1 00 00 m2 00 00 m3 00 00 "
              "m4 00 00 m5 00")
COMP_2_B = ("00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 20 80 m1 00 00 m2 00 00 m3 00 00 "
            "m4 00 00 m5 00 00 90 32 01 86 20 80 32 00")
COMP_3_ROLL = ("00 90 m5 6E 1A m4 6E 2F m3 6E 31 m2 6E 26 m1 6E 8A 00 80 m1 00 00 m2 00 00 m3 00 00 "
               "m4 00 00 m5 00")
COMP_4_A = ("81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 87 40 80 m1 00 00 m2 00 00 m3 00 "
            "00 m4 00 00 m5 00 00 90 q1 6E 00 q2 6E 00 q3 6E 00 q4 6E 00 q5 6E 86 20 80 q1 00 00 "
            "q2 00 00 q3 00 00 q4 00 00 q5 00")
COMP_1N = "00 90 32 00 83 60 80 32 00"
COMP_2N = "00 90 32 00 87 40 80 32 00"

# The swing comping table: (key, index, text).
SWING_COMPING = [
    ("1", 0, COMP_1), ("151", 1, COMP_151_B), ("152", 0, COMP_152_A), ("2", 1, COMP_2_B),
    ("3", 8, COMP_3_ROLL), ("4", 0, COMP_4_A), ("1n", 0, COMP_1N), ("2n", 0, COMP_2N),
]

MS_WALK_DOWN = ("00 91 R24 64 83 60 81 R24 00 00 91 R22 70 83 60 81 R22 00 00 91 R1F 65 83 60 81 "
                "R1F 00 00 91 R1C 70 83 60 81 R1C 00")
MS_SKIP_ONE = ("00 91 R24 64 82 40 81 R24 00 00 91 R24 7F 81 20 81 R24 00 00 91 R22 70 83 60 81 "
               "R22 00 00 91 R21 65 83 60 81 R21 00 00 91 R1F 70 83 60 81 R1F 00")
MS_TWO_FEEL = "00 91 R24 64 86 20 81 R24 00 00 91 R1F 64 85 00 81 R1F 00"

MU_PUSH = ("00 91 R24 64 82 40 81 R24 00 00 91 R1C 70 85 00 81 R1C 00 00 91 R1D 64 83 60 81 R1D "
           "00 00 91 R1F 70 83 60 81 R1F 00")
MU_CLIMB = ("00 91 R24 64 83 60 81 R24 00 00 91 R25 70 83 60 81 R25 00 00 91 R26 65 83 60 81 R26 "
            "00 00 91 R28 70 83 60 81 R28 00")
MU_OFFBEAT = ("00 91 R24 64 82 40 81 R24 00 00 91 R22 64 83 60 81 R22 00 00 91 R21 64 83 60 81 "
              "R21 00 00 91 R1F 7F 81 20 81 R1F 00")

# Bass lines: (key, index, text). Medium Swing places its quoted walks at the
# first plain walk and the skip figure of each key the text serves.
MS_LINES = ([(k, 2, MS_WALK_DOWN) for k in ("4dom7", "4dom7#11", "47#9", "47b9", "413#9", "413b9")]
            + [(k, 1, MS_SKIP_ONE) for k in ("4dom7", "4dom7#11", "413b9", "47sus", "47susadd3")])
MU_LINES = [("4dom7", 0, MU_PUSH), ("4dom7", 2, MU_CLIMB), ("3dom7", 8, MU_OFFBEAT)]
# The fast styles keep Medium Swing's push and chromatic climb on dominants.
MS_LINES += [("4dom7", 0, MU_PUSH), ("4dom7", 5, MU_CLIMB)]

# Texts that stand at every key of a kind (matched, not placed).
ANYWHERE_LINES = {"1": ROOT_1, "0": FINAL_3840, "2n": SILENT_2, "4n": SILENT_4, "151": ROOT_151}

MU_BUSIEST_KEY = ("44middle", 27)
SLOW_PLAIN_4_4 = ("00 99 23 1B 00 29 4C 00 33 4E 83 60 89 23 00 00 29 00 00 33 00 00 99 23 1B 00 29 "
                  "4C 00 2C 4A 00 33 55 82 40 89 2C 00 00 33 00 00 99 33 4D 81 20 89 23 00 00 29 00 "
                  "00 33 00 00 99 23 1B 00 29 4C 00 33 4F 83 60 89 23 00 00 29 00 00 33 00 00 99 23 "
                  "1B 00 29 4C 00 2C 4A 00 33 57 82 40 89 2C 00 00 33 00 00 99 33 4F 81 20 89 23 00 "
                  "00 29 00 00 33 00")
TWO_FOUR_TIME = ("00 99 23 1B 00 2A 37 00 2E 32 83 60 89 23 00 00 2A 00 00 2E 00 00 99 2A 2D 00 2C "
                 "1E 82 40 89 2A 00 00 2C 00 00 99 2A 29 00 2E 23 81 20 89 2A 00 00 2E 00")
TWO_FOUR_LINES = [
    ("p4maj7", 0, "00 91 R24 64 87 40 81 R24 00 00 91 R1F 64 87 40 81 R1F 00"),
    ("p4maj7", 6, "00 91 R24 64 86 20 81 R24 00 00 91 R2B 64 85 00 81 R2B 00 00 91 R30 64 83 60 "
                  "81 R30 00"),
    ("p3-#5", 4, "00 91 R24 64 87 40 81 R24 00 00 91 R2C 64 83 60 81 R2C 00"),
    ("p4n", 0, SILENT_4),
]

UP_BASIC_4_4 = ("00 99 23 1C 00 33 4E 83 60 89 23 00 00 33 00 00 99 23 1C 00 2C 40 00 33 55 82 28 "
                "89 33 00 04 99 33 4D 81 30 89 33 00 04 89 23 00 00 2C 00 00 99 23 1C 00 33 4F 83 "
                "60 89 23 00 00 33 00 00 99 23 1C 00 2C 40 00 33 57 82 28 89 33 00 04 99 33 4F 81 "
                "30 89 33 00 04 89 23 00 00 2C 00")
UP_OPENING_2_4 = ("00 99 23 52 00 31 27 00 33 5F 83 60 89 23 00 00 33 00 00 99 23 1C 00 2C 40 00 "
                  "33 53 82 28 89 33 00 04 99 33 4D 81 30 89 33 00 04 89 23 00 00 2C 00 00 31 00")
UP_COMP = [
    ("4", 0, "81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 8D 60 80 m1 00 00 m2 00 00 m3 "
             "00 00 m4 00 00 m5 00"),
    ("4", 5, "81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 87 40 80 m1 00 00 m2 00 00 m3 "
             "00 00 m4 00 00 m5 00 00 90 q1 6E 00 q2 6E 00 q3 6E 00 q4 6E 00 q5 6E 86 20 80 q1 "
             "00 00 q2 00 00 q3 00 00 q4 00 00 q5 00"),
    ("4", 7, "00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 8F 00 80 m1 00 00 m2 00 00 m3 00 "
             "00 m4 00 00 m5 00"),
    ("4", 13, "81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 20 80 m1 00 00 m2 00 00 m3 "
              "00 00 m4 00 00 m5 00 85 00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 20 80 "
              "m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 00 90 32 01 86 20 80 32 00"),
    ("1", 0, COMP_1), ("151", 1, COMP_151_B), ("152", 0, COMP_152_A),
]
