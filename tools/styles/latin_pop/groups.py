"""The two bass quality group tables the styles of this family answer, in their
own order (group name -> generic qualities)."""

FOUR_GROUP = [
    ("root", "7b9 7#9 7#9#11 7b9#11 7b9#9"),
    ("root#5", "+ ^7#5 7#5 9#5 7#9#5 -#5"),
    ("root5", "maj 5 2 add9 sus - ^7 -7 7 7sus ^9 ^13 6 69 ^7#11 ^9#11 -6 -69 -b6 -^7 -^9 -9 "
              "-11 9 7#11 9#11 13 13#11 13b9 13#9 7b9sus 7susadd3 9sus 13sus 7b13sus 7b9b13"),
    ("rootb5", "o o7 h7 h9 7alt"),
]

SINGLE_GROUP = [
    ("root", "7b9 7#9 7#9#11 7b9#11 7b9#9 maj 5 2 add9 sus - ^7 -7 7 7sus ^9 ^13 6 69 ^7#11 "
             "^9#11 -6 -69 -b6 -#5 -^7 -^9 -9 -11 9 7#11 9#11 13 13#11 13b9 13#9 7b9sus "
             "7susadd3 9sus 13sus 7b13sus 7b9b13 o o7 h7 h9 7alt + ^7#5 7#5 9#5 7#9#5"),
]


def add_groups(table, groups):
    for name, qualities in groups:
        table.quoted("groups", name, qualities)
