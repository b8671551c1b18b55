#!/usr/bin/env python3
"""Reads the records of `pellwick quotes --format json` and `--format tsv`
and holds them field by field against the K file of the same pages, each
number worked out anew from the cell with Python's fractions.

Usage: records_check.py K_FILE JSON_FILE TSV_FILE EXPECTED
EXPECTED is JSON: {"ticker": {"source": ..., "date": ... or null}, ...}.
Prints what disagrees and exits 1, else exits 0 silently."""
import json
import re
import sys
from decimal import Decimal
from fractions import Fraction

KEYS = ["ticker", "time", "quote", "change", "change_percent", "volume", "source", "date"]
# The K file's columns: start and width.
SPANS = [(0, 7), (8, 8), (17, 10), (28, 9), (38, 8), (47, 12)]
SHORTEST = re.compile(r"-?(0|[1-9][0-9]*)(\.[0-9]*[1-9])?$")


def cell_number(cell):
    """The cell's value as a Fraction, or None."""
    text = cell.strip(" \t")
    sign = 1
    if text[:1] in "+-":
        sign = -1 if text[0] == "-" else 1
        text = text[1:]
    if text.endswith("%"):
        text = text[:-1]
    m = re.fullmatch(r"(?:(\d{1,3}(?:,\d{3})+|\d+) +)?(\d+)/(\d+)", text)
    if m:
        whole = int(m.group(1).replace(",", "")) if m.group(1) else 0
        if int(m.group(3)) == 0:
            return None
        value = whole + Fraction(int(m.group(2)), int(m.group(3)))
        d = value.denominator
        for p in (2, 5):
            while d % p == 0:
                d //= p
        return sign * value if d == 1 else None
    m = re.fullmatch(r"(\d{1,3}(?:,\d{3})+|\d*)(\.\d*)?([eE][+-]?\d{1,3})?", text)
    if not m or not (m.group(1) or (m.group(2) or ".")[1:]):
        return None
    return sign * Fraction(Decimal(m.group(1).replace(",", "") + (m.group(2) or "") + (m.group(3) or "")))


def iso_time(cell):
    m = re.fullmatch(r"(\d{1,2}):(\d\d)(:\d\d)? *([AaPp][Mm])?", cell)
    if not m:
        return cell
    hour = int(m.group(1))
    if m.group(4):
        hour = hour % 12 + (12 if m.group(4).lower() == "pm" else 0)
    return "%02d:%s%s" % (hour, m.group(2), m.group(3) or "")


def main():
    k_file, json_file, tsv_file, expected = sys.argv[1:]
    expected = json.loads(expected)
    problems = []
    lines = open(k_file, "rb").read().decode("cp1252").split("\r\n")
    rows = [line for line in lines[1:] if line]
    raw = open(json_file, encoding="utf-8").read()
    records = json.loads(raw, parse_float=Decimal, parse_int=Decimal)
    for literal in re.findall(r'":(-?[0-9][0-9.eE+-]*)', raw):
        if not SHORTEST.match(literal):
            problems.append("not the shortest decimal: " + literal)
    if len(records) != len(rows):
        problems.append("%d records for %d rows" % (len(records), len(rows)))
    for row, record in zip(rows, records):
        cells = [row[a:a + w].strip(" ") for a, w in SPANS]
        ticker = record["ticker"]
        want = expected[ticker]
        if cells[0] != ticker:
            problems.append("ticker %r in the row %r" % (ticker, row))
        if record["time"] != (iso_time(cells[1]) if cells[1] else None):
            problems.append("%s: time %r for %r" % (ticker, record["time"], cells[1]))
        for key, cell in zip(KEYS[2:6], cells[2:6]):
            number = cell_number(cell) if cell else None
            got = record[key]
            if (got is None) != (number is None) or (got is not None and Fraction(got) != number):
                problems.append("%s: %s %r for the cell %r" % (ticker, key, got, cell))
        if record["source"] != want["source"]:
            problems.append("%s: source %r" % (ticker, record["source"]))
        if record.get("date") != want["date"] or ("date" in record) != (want["date"] is not None):
            problems.append("%s: date %r" % (ticker, record.get("date")))
        if list(record) != [k for k in KEYS if k in record]:
            problems.append("%s: keys %r" % (ticker, list(record)))

    tsv = open(tsv_file, "rb").read().decode("utf-8")
    if "\r" in tsv or not tsv.endswith("\n"):
        problems.append("TSV line ends")
    tsv_lines = tsv[:-1].split("\n")
    if tsv_lines[0].split("\t") != KEYS:
        problems.append("TSV header %r" % tsv_lines[0])
    unescape = {"\\\\": "\\", "\\t": "\t", "\\n": "\n", "\\r": "\r"}
    for line, record in zip(tsv_lines[1:], records):
        fields = [re.sub(r"\\[\\tnr]", lambda m: unescape[m.group(0)], f) for f in line.split("\t")]
        values = ["" if record.get(k) is None else str(record[k]) for k in KEYS]
        if fields != values:
            problems.append("TSV %r for %r" % (fields, values))
    if len(tsv_lines) != len(records) + 1:
        problems.append("%d TSV lines for %d records" % (len(tsv_lines), len(records)))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
