#!/usr/bin/env python3
"""Holds the records of `pellwick history --format` and `pellwick alerts
--format` field by field against the classic output of the same run: the
CSV of a history or of the listing, or the plain lines of the alerts.

Usage: records_match.py history TICKER CSV_FILE JSON_FILE TSV_FILE
       records_match.py listing CSV_FILE JSON_FILE TSV_FILE
       records_match.py alerts PLAIN_FILE JSON_FILE TSV_FILE
The files are the outputs; TICKER is the ticker asked for, in UTF-8.
Prints what disagrees and exits 1, else exits 0 silently."""
import csv
import io
import json
import os
import re
import sys
from decimal import Decimal
from fractions import Fraction

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from records_check import SHORTEST, cell_number, iso_time  # noqa: E402

HISTORY_KEYS = ["ticker", "date", "time", "quote", "change", "change_percent", "volume", "source"]
LISTING_KEYS = ["ticker", "first", "last", "records"]
ALERT_KEYS = ["ticker", "field", "value", "op", "number", "time", "quote", "change",
              "change_percent", "volume", "source", "date"]
NUMBERS = {"quote", "change", "change_percent", "volume", "value", "number", "records"}
FIELD_KEYS = {"quote": "quote", "change": "change", "change%": "change_percent",
              "volume": "volume"}


def same_number(got, text):
    """got, a JSON number or None, is the value of the decimal text."""
    want = cell_number(text) if text else None
    return (got is None) == (want is None) and (got is None or Fraction(got) == want)


def read_json(path, problems):
    raw = open(path, encoding="utf-8").read()
    for literal in re.findall(r'":(-?[0-9][0-9.eE+-]*)', raw):
        if not SHORTEST.match(literal):
            problems.append("not the shortest decimal: " + literal)
    return json.loads(raw, parse_float=Decimal, parse_int=Decimal)


def check_tsv(path, keys, records, problems):
    tsv = open(path, "rb").read().decode("utf-8")
    if "\r" in tsv or not tsv.endswith("\n"):
        problems.append("TSV line ends")
    lines = tsv[:-1].split("\n")
    if lines[0].split("\t") != keys:
        problems.append("TSV header %r" % lines[0])
    if len(lines) != len(records) + 1:
        problems.append("%d TSV lines for %d records" % (len(lines), len(records)))
    unescape = {"\\\\": "\\", "\\t": "\t", "\\n": "\n", "\\r": "\r"}
    for line, record in zip(lines[1:], records):
        fields = [re.sub(r"\\[\\tnr]", lambda m: unescape[m.group(0)], f) for f in line.split("\t")]
        values = ["" if record.get(k) is None else str(record[k]) for k in keys]
        if fields != values:
            problems.append("TSV %r for %r" % (fields, values))


def check_keys(record, keys, problems):
    if list(record) != [k for k in keys if k in record]:
        problems.append("keys %r" % list(record))


def csv_rows(path):
    text = open(path, "rb").read().decode("cp1252")
    return list(csv.reader(io.StringIO(text, newline="")))[1:]


def history(ticker, rows, records, problems):
    if len(records) != len(rows):
        problems.append("%d records for %d CSV rows" % (len(records), len(rows)))
    for row, record in zip(rows, records):
        date, time, *numbers, source = row
        check_keys(record, HISTORY_KEYS, problems)
        if record["ticker"] != ticker or record["date"] != date or record["source"] != source:
            problems.append("%r for %r" % (record, row))
        if record["time"] != (iso_time(time) if time else None):
            problems.append("time %r for %r" % (record["time"], time))
        for key, text in zip(HISTORY_KEYS[3:7], numbers):
            if not same_number(record[key], text):
                problems.append("%s %r for %r" % (key, record[key], text))


def listing(rows, records, problems):
    if len(records) != len(rows):
        problems.append("%d records for %d CSV rows" % (len(records), len(rows)))
    for row, record in zip(rows, records):
        check_keys(record, LISTING_KEYS, problems)
        want = [row[0], row[1] or None, row[2] or None, Decimal(row[3])]
        if [record[k] for k in LISTING_KEYS] != want:
            problems.append("%r for %r" % (record, row))


def alerts(lines, records, problems):
    if len(records) != len(lines):
        problems.append("%d records for %d lines" % (len(records), len(lines)))
    for line, record in zip(lines, records):
        words = line.split(" ")
        at = next(i for i, w in enumerate(words) if w in ("<", "<=", ">", ">="))
        value, number = " ".join(words[2:at]), " ".join(words[at + 1:])
        check_keys(record, ALERT_KEYS, problems)
        key = FIELD_KEYS[words[1]]
        if [record["ticker"], record["field"], record["op"]] != [words[0], key, words[at]]:
            problems.append("%r for %r" % (record, line))
        if not same_number(record["value"], value) or not same_number(record["number"], number):
            problems.append("value or number of %r for %r" % (record, line))
        # The value compared is the row's own.
        if record["value"] != record[key]:
            problems.append("value %r, %s %r" % (record["value"], key, record[key]))


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    problems = []
    if mode == "history":
        ticker, classic, json_file, tsv_file = args
        keys = HISTORY_KEYS
        records = read_json(json_file, problems)
        history(ticker, csv_rows(classic), records, problems)
    elif mode == "listing":
        classic, json_file, tsv_file = args
        keys = LISTING_KEYS
        records = read_json(json_file, problems)
        listing(csv_rows(classic), records, problems)
    else:
        classic, json_file, tsv_file = args
        keys = ALERT_KEYS
        records = read_json(json_file, problems)
        text = open(classic, "rb").read().decode("cp1252")
        alerts(text.split("\n")[:-1], records, problems)
    check_tsv(tsv_file, keys, records, problems)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
