#!/usr/bin/env python3
"""Writes family.csv: a fictional family's home blood-pressure readings to try the import.

Three persons, 90 days of mornings and evenings, a few comments, in the program's exchange
format (CP932, CR LF). The numbers come from a fixed integer random sequence, so running
the script again gives the same bytes:

    examples/make_family.py            # writes examples/family.csv
"""
import datetime
import pathlib

HEADER = "#名前,年月日,朝/夜,最高血圧,最低血圧,脈拍数,コメント"
FIRST_DAY = datetime.date(2026, 9, 1)
DAYS = 90
MORNING, EVENING = 1, 9


class Sequence:
    """A small linear congruential generator: the same numbers on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2**31
        return self.state >> 8

    def spread(self, width):
        """An integer within +-2 * width, mostly near 0 (half the sum of four draws)."""
        total = sum(self.next() % (2 * width + 1) for _ in range(4))
        return (total - 4 * width) // 2


# name, systolic, diastolic, pulse (evening values), morning rise, change over the
# 90 days (a new medicine lowers the grandfather's pressure), day-to-day spread
PERSONS = [
    ("山本一郎", 146, 86, 66, 8, -10, 12),
    ("山本和子", 128, 76, 74, 5, 0, 10),
    ("山本健太", 122, 79, 70, 2, 0, 8),
]

COMMENTS = {
    ("山本一郎", 14, MORNING): "病院の日。薬を変えた",
    ("山本一郎", 15, MORNING): "新しい薬を飲み始めた",
    ("山本一郎", 41, EVENING): "散歩30分のあと",
    ("山本一郎", 72, MORNING): "寝不足",
    ("山本和子", 8, EVENING): "風邪気味",
    ("山本和子", 9, MORNING): "風邪気味、熱はない",
    ("山本和子", 55, EVENING): "孫が来た",
    ("山本健太", 30, EVENING): "飲み会, 帰宅が遅い",
    ("山本健太", 63, MORNING): "健康診断の日",
}


def readings(sequence):
    for name, systolic, diastolic, pulse, rise, change, width in PERSONS:
        for day in range(DAYS):
            trend = change * day // (DAYS - 1)
            date = FIRST_DAY + datetime.timedelta(days=day)
            for code in (MORNING, EVENING):
                lift = rise if code == MORNING else 0
                values = (
                    systolic + trend + lift + sequence.spread(width),
                    diastolic + trend // 2 + lift // 2 + sequence.spread(width * 2 // 3),
                    pulse - lift // 2 + sequence.spread(7),
                )
                comment = COMMENTS.get((name, day, code), "")
                yield ",".join([name, date.strftime("%Y/%m/%d"), str(code),
                                *map(str, values), comment])


def main():
    lines = [HEADER, *readings(Sequence(20260901))]
    text = "".join(line + "\r\n" for line in lines)
    out = pathlib.Path(__file__).resolve().parent / "family.csv"
    out.write_bytes(text.encode("cp932"))
    print(f"{out}: {len(lines) - 1} readings")


if __name__ == "__main__":
    main()
