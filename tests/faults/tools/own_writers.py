"""This tree's own writers of the books in the shared power and errno runners.

The shared runners (../shared/faults/power, errno) cut and fail the operations their drivers know. Every
other writer of the books is an operation of tests/faults/drivers/writers.inc, which scripts/faults adds to
its copy of the drivers; this module adds the same operations to the runners' tables (power_own.py and
errno_own.py run the runners with it), each on the sample installation, prepared by a driver command where
it needs more than the sample holds.

A writer whose fault was never injected tested nothing: an operation that makes no file-system step to cut
(power) or no call to fail (errno), or whose complete run does not say it was done, is "not measured", which
fails the runner.
"""
import re

# operation -> the driver command that prepares its books (None: the sample as it is)
OWN = {
    'groupadd': None,            # the year's first profit center, into the sample's empty files
    'groupedit': 'groupprep',    # a profit center edited (its accounts 101 520 620 become 101 520 620 710)
    'groupdelete': 'groupprep',  # a profit center deleted
    'groupselect': 'groupprep',  # the profit centers chosen for their report
    'groupdrop': 'groupprep',    # the profit center database dropped
    'acctdelete': 'groupprep',   # an account deleted, and taken out of its profit center
    'pickers': None,             # accounts and passbooks chosen for a report
    'subunit': None,             # a subunit renamed, its scouts with it
    'subunitdelete': 'subunitprep',  # a subunit deleted, its scouts taken out of it
    'budget': None,              # a budget for an account that had none
    'resacct': None,             # a reserve account with members' opening shares
    'scout': None,               # a scout added, in the dues schedule
    'equipment': None,           # an item of equipment on the equipment account
    'schedule': None,            # a schedule with participants
    'friend': None,              # a friend's record changed
    'acctedit': None,            # a reserve account renamed, its opening balance and shares raised
    'scoutedit': None,           # a scout's record changed (moved to another subunit)
    'adultedit': None,           # an adult's record changed
    'adult': None,               # an adult added
    'subunitadd': None,          # a subunit added
    'scoutdelete': 'scout',      # a scout deleted, and taken out of the dues schedule
    'adultdelete': None,         # an adult deleted
    'equipedit': None,           # an item of equipment written down (the item and the equipment account)
    'equipdelete': None,         # an item of equipment deleted
    'friendadd': None,           # a friend added
    'frienddelete': None,        # a friend deleted
    'schededit': None,           # a schedule's amounts and participants changed
    'scheddelete': None,         # a schedule deleted with its participants
    'balance': None,             # an account's lines marked cleared and saved (balancing)
}


def prepare(stops, setup, op):
    """Puts `op`'s driver command in `setup` and prepares its books."""
    if OWN[op]:
        stops.must(setup['home'], OWN[op])
    setup['op'] = [op]


def said_done(op, lines):
    """Whether the driver's lines say the operation `op` returned success."""
    m = [re.search(r'result=(-?\d+)', l) for l in lines if l.startswith(op.upper() + ' result=')]
    return bool(m) and all(x and int(x.group(1)) > 0 for x in m)
