#!/usr/bin/env python3
"""Writes the financial statement's year at capacity (bench/CapacityYear.h)
as a GnuCash XML book, for the whole-process comparison (compare.py).

    gnucash_year.py OUT.gnucash [members]

The same accounts (by class: cash and bank, other assets, liabilities,
income, expense, reserves as liabilities, equity), the asset accounts'
opening balances, and the 700 transactions, each with its two support lines
and the reserve amount of its second line. With `members` 1, also a
passbook account for each of the 325 members (its opening balance and
reserves among the opening balances) and each of the 8,375 shares as a
split on the member's passbook, balanced per line on the line's account.
GnuCash has no schedules or equipment items: they are left out."""
import hashlib
import sys
from xml.sax.saxutils import escape


def account_number(i):
    if i < 4: return 1 + i
    if i < 14: return 100 + i - 4
    if i < 19: return 200 + i - 14
    if i < 22: return 300 + i - 19
    if i == 22: return 399
    if i < 33: return 400 + i - 23
    if i < 62: return 500 + i - 33
    if i == 62: return 599
    if i < 93: return 600 + i - 63
    if i < 99: return 700 + i - 93
    return 900


def kind(number):
    if number < 100: return "CASH"
    if number < 300: return "BANK"
    if number < 400: return "ASSET"
    if number < 500: return "LIABILITY"
    if number < 600: return "INCOME"
    if number < 700: return "EXPENSE"
    if number < 900: return "LIABILITY"
    return "EQUITY"


def guid(name):
    return hashlib.md5(name.encode()).hexdigest()


USD = "<cmdty:space>CURRENCY</cmdty:space>\n    <cmdty:id>USD</cmdty:id>"
NAMESPACES = " ".join(f'xmlns:{n}="http://www.gnucash.org/XML/{n}"' for n in (
    "gnc", "act", "book", "cd", "cmdty", "price", "slot", "split", "sx", "trn", "ts", "fs", "bgt",
    "recurrence", "lot", "addr", "billterm", "bt-days", "bt-prox", "cust", "employee", "entry",
    "invoice", "job", "order", "owner", "taxtable", "tte", "vendor"))


def account(out, name, ident, typ, parent):
    out.append(f"""<gnc:account version="2.0.0">
  <act:name>{escape(name)}</act:name>
  <act:id type="guid">{ident}</act:id>
  <act:type>{typ}</act:type>""")
    if parent:
        out.append(f"""  <act:commodity>
    {USD}
  </act:commodity>
  <act:commodity-scu>100</act:commodity-scu>
  <act:parent type="guid">{parent}</act:parent>""")
    out.append("</gnc:account>")


def transaction(out, ident, num, date, description, splits):
    out.append(f"""<gnc:transaction version="2.0.0">
  <trn:id type="guid">{guid(ident)}</trn:id>
  <trn:currency>
    {USD}
  </trn:currency>
  <trn:num>{num}</trn:num>
  <trn:date-posted>
    <ts:date>{date} 10:59:00 +0000</ts:date>
  </trn:date-posted>
  <trn:date-entered>
    <ts:date>{date} 10:59:00 +0000</ts:date>
  </trn:date-entered>
  <trn:description>{escape(description)}</trn:description>
  <trn:splits>""")
    for k, (acct, cents) in enumerate(splits):
        out.append(f"""    <trn:split>
      <split:id type="guid">{guid(ident + "/" + str(k))}</split:id>
      <split:reconciled-state>n</split:reconciled-state>
      <split:value>{cents}/100</split:value>
      <split:quantity>{cents}/100</split:quantity>
      <split:account type="guid">{acct}</split:account>
    </trn:split>""")
    out.append("  </trn:splits>\n</gnc:transaction>")


def main():
    path = sys.argv[1]
    members = len(sys.argv) > 2 and sys.argv[2] == "1"
    root = guid("root")
    acct = {}
    accounts = []
    account(accounts, "Root Account", root, "ROOT", None)
    for i in range(100):
        n = account_number(i)
        acct[n] = guid(f"acct {n}")
        account(accounts, f"{n} Account {n}", acct[n], kind(n), root)
    passbook = []
    if members:
        parent = guid("passbooks")
        account(accounts, "Passbooks", parent, "LIABILITY", root)
        for m in range(325):
            passbook.append(guid(f"member {m}"))
            account(accounts, f"First{m} Member{(m * 7) % 325}", passbook[m], "LIABILITY", parent)

    transactions = []
    # Opening balances: 50.00 on each asset account, the members' passbooks
    # and reserves, against equity.
    opening = [(acct[n], 500000) for n in acct if n < 400]
    if members:
        for m in range(325):
            opening.append((passbook[m], -(1000 + m)))
        for r in range(6 * 325):
            opening.append((acct[700 + r // 325], -200))
    opening.append((acct[900], -sum(c for _, c in opening)))
    transaction(transactions, "opening", "", "2008-01-01", "Opening Balances", opening)

    shares = {}
    if members:
        for i in range(8375):
            split = i // 12 if i // 12 < 699 else 698
            shares.setdefault((split // 2 + 1, split % 2), []).append((i * 13) % 325)
    for i in range(700):
        ident = i + 1
        factor = 1 if i % 3 else -1
        splits = [(acct[account_number(i % 19)], 2400 * factor)]
        for line in range(2):
            s = 2 * i + line
            line_acct = acct[account_number(33 + s % 60)]
            splits.append((line_acct, -1200 * factor))
            if line == 1:
                reserve = 300 if s % 4 == 1 else -300
                splits.append((acct[700 + s % 6], -reserve))
                splits.append((line_acct, reserve))
            held = shares.get((ident, line), [])
            for m in held:
                splits.append((passbook[m], -100))
            if held:
                splits.append((line_acct, 100 * len(held)))
        transaction(transactions, f"trans {ident}", 1000 + i, f"2008-{i % 12 + 1:02d}-{i % 28 + 1:02d}",
                    f"Payee {i % 97}", splits)

    with open(path, "w", encoding="utf-8") as f:
        f.write(f"""<?xml version="1.0" encoding="utf-8" ?>
<gnc-v2 {NAMESPACES}>
<gnc:count-data cd:type="book">1</gnc:count-data>
<gnc:book version="2.0.0">
<book:id type="guid">{guid("book")}</book:id>
<gnc:count-data cd:type="commodity">1</gnc:count-data>
<gnc:count-data cd:type="account">{len(acct) + 1 + (326 if members else 0)}</gnc:count-data>
<gnc:count-data cd:type="transaction">701</gnc:count-data>
<gnc:commodity version="2.0.0">
  {USD}
  <cmdty:get_quotes/>
  <cmdty:quote_source>currency</cmdty:quote_source>
  <cmdty:quote_tz/>
</gnc:commodity>
""")
        f.write("\n".join(accounts) + "\n")
        f.write("\n".join(transactions) + "\n")
        f.write("</gnc:book>\n</gnc-v2>\n")


if __name__ == "__main__":
    main()
