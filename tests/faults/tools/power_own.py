#!/usr/bin/env python3
"""powerloss.py with this tree's own writers (own_writers.py) among its operations; its arguments as it takes
them. Every operation, shared or ours, that made no file-system step to cut is "not measured"; so is one of
ours whose complete run did not say it was done."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import own_writers  # noqa: E402
import powerloss  # noqa: E402

powerloss.OPS += list(own_writers.OWN)
powerloss.ORDER += list(own_writers.OWN)
shared_scenario = powerloss.scenario
shared_run_op = powerloss.run_op


def scenario(op, case):
    if op not in own_writers.OWN:
        return shared_scenario(op, case)
    setup = powerloss.stops.scenario('post', case)
    setup['op_name'] = 'post'
    own_writers.prepare(powerloss.stops, setup, op)
    return setup


def run_op(op, work, nrand, only_points=None, keep=None, max_points=0):
    res = shared_run_op(op, work, nrand, only_points, keep, max_points)
    if res['error']:
        return res
    if res['steps'] == 0:
        res['error'] = 'not run: the operation made no file-system step to cut'
    elif op in own_writers.OWN and not own_writers.said_done(op, res.get('complete_log', [])):
        res['error'] = 'not run: its complete run did not say it was done: ' + '; '.join(res.get('complete_log', []))[:300]
    return res


powerloss.scenario = scenario
powerloss.run_op = run_op

if __name__ == '__main__':
    powerloss.main()
