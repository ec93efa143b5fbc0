#!/usr/bin/env python3
"""errno.py with this tree's own writers (own_writers.py) among its operations; its arguments as it takes
them. Every operation, shared or ours, that made no call to fail is "not measured"."""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.dont_write_bytecode = True
import own_writers  # noqa: E402

# errno.py shares its name with the system's module: loaded under another, and known by it to the workers.
loaded = importlib.util.spec_from_file_location('errno_runner', os.path.join(here, 'errno.py'))
runner = importlib.util.module_from_spec(loaded)
sys.modules['errno_runner'] = runner
loaded.loader.exec_module(runner)

runner.EXTRA += list(own_writers.OWN)
runner.OPS += list(own_writers.OWN)
runner.START += list(own_writers.OWN)
shared_scenario = runner.scenario
shared_work_op = runner.work_op


def scenario(op, case):
    if op not in own_writers.OWN:
        return shared_scenario(op, case)
    # The sample installation as the shared runner makes it for its own single operations.
    setup = shared_scenario('unitinfo', case)
    setup['op_name'] = op
    own_writers.prepare(runner.stops, setup, op)
    return setup


def work_op(op, index, chunks):
    res = shared_work_op(op, index, chunks)
    if not res['error'] and res.get('total', 0) == 0:
        res['error'] = 'not run: the operation made no call to fail'
    return res


runner.scenario = scenario
runner.work_op = work_op

def ship_manual_beside_wizard(argv):
    """The wizard installs the user manual that ships beside it; its driver is built away from the programs, so
    the build's manual is put beside the driver as an installer puts it beside the wizard."""
    given = dict(zip(argv[1::2], argv[2::2]))
    if '--wizdrv' not in given or '--tornel' not in given:
        return
    import shutil
    shipped = os.path.join(os.path.dirname(given['--tornel']), 'UserManual.pdf')
    if os.path.isfile(shipped):
        shutil.copyfile(shipped, os.path.join(os.path.dirname(given['--wizdrv']), 'UserManual.pdf'))


if __name__ == '__main__':
    ship_manual_beside_wizard(sys.argv)
    runner.main()
