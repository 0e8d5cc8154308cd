#!/usr/bin/env python3
"""The program as a person uses it, in its own X server with a window
manager, with real key strokes and clicks; the database read back with this
test's own SQL.

Usage: program_walk_e2e.py PROGRAM [GRAB_FOLDER]

The walk: a first start on a fresh data folder, where the log-in asks for a
new password (typed masked: two different passwords of one length draw the
same field); a dictionary type and one of its codes saved from the menus,
their Arabic names typed key by key and read back byte for byte; the screens
minimised and brought back with the main window; Tab and Enter leaving the
key field and loading the saved type; Escape asking
before it closes a screen with unsaved changes and before it ends the run;
a restart where a wrong password is refused and the right one logs in;
there, with the station's parameters stored (its service centre "1", which
is its branch prefix, the store and the fee item), a distributor
registered from the menus with an Arabic name, then a second one under
him: ids, sponsor, level and code read back, and the second's fee invoice;
then a cash desk's day on the same data folder: the shift opened from the
menu, a distributor's month paid from the payment voucher with F2 (its row
and its block in "PAY2DISTR.log"), the cashier's takings filled into the
hand-over, his cash counted in the counting dialog to the cent and saved
(the denominations stored add up to AMOUNT and to the day's invoices), the
shift closed; then the administrator's road: user 002 (Normal User) and
group G01 with 002 as its member made from the tools menu, G01 given
"Distributors Def." (Add) and "Distr. Tree" (Access) on the groups'
permission screen, and 002 logging in through the dialog to a menu bar
that holds only those two items (grabbed open).
Each step waits for a window by its title or a row by its key, with a
deadline. Grabs of the windows go to GRAB_FOLDER when given.

Without Xvfb, openbox or xdotool the test is skipped (status 77), except
under CI (CI set), where it fails.
"""
import datetime
import decimal
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_session import Failure, X_Session, missing_tools, wait_for  # noqa: E402

SKIP = 77
USER = "001"
PASSWORD = "Kd7-mq2Z"
# Two passwords of the password's length, typed to compare their grabs.
PROBES = ("Ab3-xy9Q", "Zr8_pw1K")
WRONG_PASSWORD = "Kd7-mq2X"
TYPE_ID, TYPE_KEY = "7", "07"
CODE_ID, CODE_KEY = "5", "005"
TYPE_NAME = "سلع موسمية"
TYPE_NAME_2 = "سلع دائمة"
CODE_NAME = "شتاء"
UNSAVED_NAME = "غير محفوظ"
# The cash desk's day: the station's centre, the shift, the distributor
# paid, his month's net bonus, the denominations (names, value), the
# administrator's invoices of today (document, kind, net, tax, sign, void)
# and the counts of each denomination that make his takings exactly.
CENTRE = "C1"
SHIFT_ID, SHIFT_KEY = "1", "000001"
DISTR = "D01"
BONUS = "250.75"
MONEY_SETS = (("مائة", "Hundred", "100"), ("خمسون قرشا", "Half", "0.5"), ("خمسة قروش", "Five Piasters", "0.05"))
INVOICES = (("9001", "CA", "180.5", "25.27", 1, "0"), ("9002", "CA", "21.1", "2.954", 1, "0"),
            ("9003", "RC", "1.6", "0.224", -1, "0"), ("9004", "CA", "500", "70", 1, "1"))
# 180.5 + 25.27 + 21.1 + 2.954 - 1.6 - 0.224
TAKINGS = decimal.Decimal("228.000")
COUNTS = ("2", "55", "10")
# Places on the screens (x from the screen's leading edge, the right in
# Arabic; y from its top): the payment's first distributor cell, the
# hand-over's "Fill Data" and the count button of its first row; the
# counting dialog's first count.
DISTR_CELL = (103, 175)
FILL_BUTTON = (100, 162)
COUNT_BUTTON = (440, 212)
COUNT_CELL = (340, 72)
ROW_HEIGHT = 18
DISTR_NAME = "سامي عادل"
SON_NAME = "وليد سامي"
PHONE = "01123456789"
# The station's parameters, for every company and user.
STATION_PARAMS = (("SA_DEF_SL_LOC", "1"), ("SA_DEF_ST", "S1"), ("DS_REG_FEES", "50"),
                  ("DS_NEW_DISTR_FEES_ITEM", "FEE"))
# The administrator's road: the clerk, his group, the menu items the group
# is given and their stored letters. Places on the group screen (x from its
# leading edge, y from its top): the member grid's first cell; on the
# groups' permission screen: the tree's first row, "Load Perm.", the boxes
# Add and Access.
CLERK, CLERK_PASSWORD, CLERK_NAME = "002", "Ws4-kj8P", "سامي"
GROUP, GROUP_NAME = "G01", "المبيعات"
GROUP_ITEMS = (("DS_DISTRIBUTERS", "IA"), ("DS_DISTR_TREE", "A"))
MEMBER_CELL = (72, 300)
TREE_FIRST_ROW = (100, 126)
LOAD_PERM_BUTTON = (586, 418)
ADD_BOX = (486, 158)
ACCESS_BOX = (486, 318)
# Down the loaded tree from "Distributors Def." to "Distr. Tree".
TREE_ROWS_TO_DISTR_TREE = 5
# The physical tables of the dictionary types and codes.
TYPES_TABLE = "A000032D2"
CODES_TABLE = "A000032D3"

TITLES = {
    "login": r"^(كلمة السر|Password Form)$",
    "main": r"^Vodedi Dizar Ovevar$",
    "message": r"^(رسالة من النظام|Module Message)$",
    "types": r"^(تعريف العناصر|Dictionary Definition)$",
    "distributors": r"^(تعريف الموزعين|Distributors Def\.)$",
    # The codes of one type, opened from the type's item, are titled by it.
    "codes": r"^(تعريف أرقام العناصر|Dictionary Codes Definition|سلع موسمية)$",
    "open_shift": r"^(فتح وردية|Open Shift)$",
    "close_shift": r"^(إغلاق وردية|Close Shift)$",
    "payment": r"^(صرف للموزع|Payment For Distributor)$",
    "contact_update": r"^(تحديث بيانات اتصال الموزعين|Distr Contact Update)$",
    "handover": r"^(تسليم الخزينة|Cashier Dlv\.)$",
    "count": r"^(عد النقدية|Cash Count)$",
    "users": r"^(شاشة تعريف المستخدمين|USER DEFINE FORM|سرية النظام للمستخدمين|Users System Security)$",
    "groups": r"^(شاشة تعريف المجموعات|Groups DEFINE FORM|سرية النظام للمجموعات|Groups System Security)$",
    "group_perms": r"^(سماحيات المجموعات|Groups Permission|شاشة تعريف سماحيلت المستخدم|User Permission Form)$",
}
# The longest the walk waits for the program to answer a step. A wait ends as
# soon as its condition holds; the bound only has to outlast a sanitized build
# on a machine busy with the whole suite in parallel, where one step (a save,
# a screen's close) took over a minute.
TIMEOUT = 180
# A question opens with the focus on Cancel: Tab goes to OK.
YES = ("Tab", "Return")


def leak_suppressions():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "app", "x11_leaks.supp")


class Walk:
    def __init__(self, x, program, work, grabs):
        self.x = x
        self.program = program
        self.classname = "^" + re.escape(os.path.basename(program)) + "$"
        self.work = work
        self.data = os.path.join(work, "data")
        self.grabs = grabs
        self.process = None
        self.runs = 0
        self.shots = 0

    # ---- The program

    def start(self):
        self.runs += 1
        env = dict(self.x.env, LSAN_OPTIONS="suppressions=%s:print_suppressions=0" % leak_suppressions())
        for name in ("VDO_FIRST_ADMIN_PASSWORD", "VDO_LOGIN_PASSWORD"):
            env.pop(name, None)
        self.log = os.path.join(self.work, "run%d.log" % self.runs)
        self.process = subprocess.Popen([self.program, self.data], env=env, stdout=subprocess.DEVNULL,
                                        stderr=open(self.log, "w"))

    def ended(self, timeout=TIMEOUT):
        """Waits for the run to end; its exit status and its error output."""
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")
        with open(self.log, errors="replace") as f:
            errors = f.read()
        for sign in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
            if sign in errors:
                raise Failure("the run reported an error:\n" + errors[-4000:])
        return status

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    # ---- Windows

    def windows(self, kind):
        return self.x.windows(TITLES[kind], self.classname)

    def wait_window(self, kind, other_than=()):
        """The newest window of the kind not among other_than, once it holds
        the keyboard."""
        def look():
            found = [w for w in self.windows(kind) if w not in other_than]
            if self.process.poll() is not None:
                raise Failure("the program ended (status %d) waiting for the %s window" % (self.process.poll(), kind))
            return found[-1] if found else None
        window = wait_for("the %s window" % kind, look, TIMEOUT)
        self.x.wait_active(window)
        return window

    def wait_closed(self, window):
        wait_for("window %s to close" % window,
                 lambda: window not in self.x.windows(".", self.classname), TIMEOUT)

    def answer_message(self, *keys):
        """Waits for a message box, grabs it and answers it with the keys."""
        box = self.wait_window("message")
        self.grab(box, "message")
        self.x.key(*keys)
        self.wait_closed(box)

    def grab(self, window, name):
        if not self.grabs:
            return
        self.shots += 1
        self.x.grab_window(window).write_png(os.path.join(self.grabs, "%02d_%02d_%s.png" % (self.runs, self.shots, name)))

    def menu(self, *keys):
        """Chooses an item of the main window's menu bar by its numbers: the
        first opens a top menu with Alt, the others choose in the menus."""
        self.x.wait_active(self.main)
        self.x.key("alt+" + keys[0], *keys[1:])

    # ---- The database

    def row(self, sql, *values):
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(self.data, "vdo.db"), uri=True, timeout=30)
        db.text_factory = bytes
        try:
            return db.execute(sql, values).fetchall()
        finally:
            db.close()

    def wait_row(self, what, sql, *values):
        return wait_for(what, lambda: self.row(sql, *values), TIMEOUT)

    def table_with(self, *columns):
        """The physical table that has every column (the names carry the
        company)."""
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(self.data, "vdo.db"), uri=True, timeout=30)
        try:
            for (name,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"):
                have = {row[1].upper() for row in db.execute('PRAGMA table_info("%s")' % name)}
                if all(c in have for c in columns):
                    return name
        finally:
            db.close()
        raise Failure("no table has the columns %s" % ", ".join(columns))

    def store_station_params(self):
        """What the parameter screens would store: the station's rows for
        every company and user, and the fee item."""
        params = self.table_with("COMP_NO", "USER_NO", "PARAM_ID", "PARAM_VAL")
        db = sqlite3.connect(os.path.join(self.data, "vdo.db"), timeout=30)
        try:
            for name, value in STATION_PARAMS:
                db.execute('INSERT INTO "%s" (COMP_NO, USER_NO, PARAM_ID, PARAM_VAL) VALUES (?, ?, ?, ?)' % params,
                           ("NO", "NO", name, value))
            items = self.table_with("ITEM_ID", "ITEM_TYPE", "PRFT_RATIO")
            db.execute('INSERT INTO "%s" (S_SERIAL, ITEM_ID, ITEM_TYPE, ANAME, LNAME) VALUES (?, ?, ?, ?, ?)'
                       % items, ("FEE1", "FEE", "1", "رسوم", "Fee"))
            db.commit()
        finally:
            db.close()

    # ---- The steps

    def first_start(self):
        self.start()
        login = self.wait_window("login")
        self.grab(login, "login")
        self.x.type(USER)
        self.x.key("Tab", "F2")
        # The administrator's empty first password has to be changed.
        self.answer_message("Return")
        dialog = self.wait_window("login", other_than=[login])
        self.x.key("Tab")  # the old password is empty
        self.check_masked(dialog)
        self.x.type(PASSWORD)
        self.x.key("Tab")
        self.x.type(PASSWORD)
        self.x.key("F2")
        self.main = self.wait_window("main")
        self.grab(self.main, "main")

    def check_masked(self, dialog):
        """Two passwords of one length typed into the field draw the same
        dialog; only the blinking caret may differ. The field is left empty."""
        self.x.pointer_away()
        empty = self.x.grab_window(dialog)
        shots = []
        for probe in PROBES:
            self.x.type(probe)
            # The last key has been drawn once the dialog differs from the
            # empty one; then the grab is compared.
            wait_for("the typed password to show", lambda: self.x.grab_window(dialog).rows != empty.rows, TIMEOUT)
            shots.append(self.x.grab_window(dialog))
            self.x.key("ctrl+a", "BackSpace")
        if self.grabs:
            shots[0].write_png(os.path.join(self.grabs, "%02d_new_password.png" % self.runs))
        columns = shots[0].differing_columns(shots[1])
        if columns and (columns[-1] - columns[0] > 2):
            raise Failure("two passwords of one length draw differently (columns %d..%d): the field shows the text"
                          % (columns[0], columns[-1]))

    def type_saved_from_the_menu(self):
        self.menu("4", "5", "4")
        types = self.wait_window("types")
        self.x.type(TYPE_ID)
        self.x.key("Tab")
        self.x.type(TYPE_NAME)
        self.grab(types, "types")
        self.x.key("F2")
        stored = self.wait_row("the saved type", "SELECT ANAME FROM %s WHERE DICT_TYPE_ID = ?" % TYPES_TABLE,
                               TYPE_KEY)
        if stored[0][0] != TYPE_NAME.encode():
            raise Failure("the type's name was stored as %r, typed %r" % (stored[0][0], TYPE_NAME.encode()))
        return types

    def code_saved_from_the_menu(self):
        # The codes item holds an item for each type: the saved one is first.
        self.menu("4", "5", "5", "1")
        codes = self.wait_window("codes")
        self.x.type(CODE_ID)
        self.x.key("Tab")
        self.x.type(CODE_NAME)
        self.grab(codes, "codes")
        self.x.key("F2")
        stored = self.wait_row("the saved code", "SELECT ANAME FROM %s WHERE DICT_TYPE_ID = ? AND DICT_VAL_ID = ?"
                               % CODES_TABLE, TYPE_KEY, CODE_KEY)
        if stored[0][0] != CODE_NAME.encode():
            raise Failure("the code's name was stored as %r, typed %r" % (stored[0][0], CODE_NAME.encode()))
        self.x.key("Escape")
        self.wait_closed(codes)

    def screens_follow_the_main_window(self, types):
        """A screen belongs to the main window: minimising the main window
        takes it along, bringing the main window back brings it back."""
        self.x.xdotool("windowminimize", self.main)
        wait_for("the screen to go with the main window", lambda: types not in self.windows("types"), TIMEOUT)
        self.x.wait_active(self.main)
        wait_for("the screen to come back", lambda: types in self.windows("types"), TIMEOUT)

    def enter_loads_the_type(self, types):
        """Enter in the key field loads the saved type and moves to its name,
        which is changed and saved over the same row."""
        self.x.wait_active(types)
        self.x.type(TYPE_ID)
        self.x.key("Return", "ctrl+a")
        self.x.type(TYPE_NAME_2)
        self.x.key("F2")
        query = "SELECT ANAME FROM %s WHERE DICT_TYPE_ID = ?" % TYPES_TABLE
        wait_for("the changed type", lambda: self.row(query, TYPE_KEY) == [(TYPE_NAME_2.encode(),)], TIMEOUT)

    def escape_asks_first(self, types):
        """An unsaved name: Escape on the screen asks, and No keeps it open;
        Escape on the main window asks for the screen too, and Yes ends."""
        self.x.wait_active(types)
        self.x.type("9")
        self.x.key("Tab")
        self.x.type(UNSAVED_NAME)
        self.x.key("Escape")
        self.answer_message("Escape")
        if types not in self.windows("types"):
            raise Failure("the screen closed although its changes were kept")
        self.x.wait_active(self.main)
        self.x.key("Escape")
        self.answer_message(*YES)  # end the run
        self.answer_message(*YES)  # lose the screen's changes
        status = self.ended()
        if status != 0:
            raise Failure("the run ended with status %d" % status)
        if self.row("SELECT 1 FROM %s WHERE DICT_TYPE_ID = '09'" % TYPES_TABLE):
            raise Failure("the unsaved type was stored")

    def wrong_password_refused(self):
        self.start()
        login = self.wait_window("login")
        self.x.type(USER)
        self.x.key("Tab")
        self.x.type(WRONG_PASSWORD)
        self.x.key("F2")
        self.answer_message("Return")
        self.x.wait_active(login)
        if self.windows("main"):
            raise Failure("a wrong password logged in")
        # A click into the password box (its definition puts it 44 to 68
        # down, its box on the left in Arabic) and the text replaced.
        left, top, _, _ = self.x.geometry(login)
        self.x.click(left + 100, top + 56)
        self.x.key("ctrl+a", "BackSpace")
        self.x.type(PASSWORD)
        self.x.key("F2")
        self.main = self.wait_window("main")

    def distributors_registered(self):
        """Files, Distributors, Distributors Def.: a first distributor, then
        a second under him, each typed and saved with F2."""
        distrs = self.table_with("DISTR_ID", "SPONSOR_ID", "ICODE", "DISTR_ORDER")
        self.menu("1", "1", "1")
        screen = self.wait_window("distributors")
        self.x.key("Tab")  # the id is left empty: the next one is drawn
        self.x.type(DISTR_NAME)
        self.grab(screen, "distributor")
        self.x.key("F2")
        first = self.wait_row("the first distributor", 'SELECT DISTR_ID, ANAME, DISTR_LEVEL, ICODE, SPONSOR_ID '
                              'FROM "%s" WHERE ANAME = ?' % distrs, DISTR_NAME)[0]
        self.x.wait_active(screen)
        self.x.key("Tab")
        self.x.type(SON_NAME)
        self.x.key("Tab", "Tab")
        self.x.type(first[0].decode())
        self.x.key("Tab")
        self.grab(screen, "son")
        self.x.key("F2")
        son = self.wait_row("the second distributor", 'SELECT DISTR_ID, SPONSOR_ID, DISTR_LEVEL, ICODE '
                            'FROM "%s" WHERE ANAME = ?' % distrs, SON_NAME)[0]
        if son[1] != first[0] or int(float(son[2])) != 2 or not son[3].startswith(first[3]):
            raise Failure("the son was stored as %r under %r" % (son, first))
        invoices = self.table_with("FLAG_TYPE", "DOC_ID", "INV_NET_AFTER_TAX", "DISTR_REQUESTER")
        if not self.row('SELECT 1 FROM "%s" WHERE DISTR_ID = ? AND FLAG_TYPE = ?' % invoices, son[0].decode(), "CA"):
            raise Failure("no fee invoice for %r" % son[0])
        self.x.key("Escape")
        self.wait_closed(screen)
        # No screen is open: Escape ends the run at once.
        self.x.key("Escape")
        status = self.ended()
        if status != 0:
            raise Failure("the second run ended with status %d" % status)

    # ---- The cash desk's day

    def table_with(self, *columns):
        """The physical table that has all the columns (the walk's own SQL
        reads the schema the program made)."""
        db = sqlite3.connect(os.path.join(self.data, "vdo.db"), timeout=30)
        try:
            for (name,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"):
                have = {row[1] for row in db.execute("PRAGMA table_info(%s)" % name)}
                if all(c in have for c in columns):
                    return name
        finally:
            db.close()
        raise Failure("no table has the columns %s" % ", ".join(columns))

    def seed_cash_day(self):
        """What the day needs and no screen of this walk makes: the station's
        service centre, a shift, a distributor with this month's net bonus,
        the denominations, and the administrator's invoices of today (two
        cash invoices, a return and a void one), written between two runs."""
        today = datetime.date.today()
        self.today = today.isoformat()
        self.month = today.replace(day=1).isoformat()
        shifts = self.table_with("SHIFT_ID", "LAST_OPEN_DATE", "INIT_DATE")
        distrs = self.table_with("DISTR_ID", "SPONSOR_ID", "ICODE")
        net = self.table_with("DISTR_ID", "PERIOD_DATE", "TRANS_AMOUNT", "EXP_DATE")
        sets = self.table_with("DS_MONEY_SET", "SET_AMOUNT", "HELD")
        invoices = self.table_with("FLAG_TYPE", "DOC_ID", "INV_ADD_TAX", "NET_VAL", "USER_ID")
        params = self.table_with("PARAM_ID", "PARAM_VAL", "USER_NO", "COMP_NO")
        db = sqlite3.connect(os.path.join(self.data, "vdo.db"), timeout=30)
        try:
            # The station's centre becomes the cash desk's own.
            db.execute("DELETE FROM %s WHERE COMP_NO = 'NO' AND USER_NO = 'NO' AND PARAM_ID = 'SA_DEF_SL_LOC'" % params)
            db.execute("INSERT INTO %s (COMP_NO, USER_NO, PARAM_ID, PARAM_VAL) VALUES ('NO', 'NO', 'SA_DEF_SL_LOC', ?)"
                       % params, (CENTRE,))
            db.execute("INSERT INTO %s (SHIFT_ID, ANAME, LNAME, SHIFT_STATUS, INIT_DATE) VALUES (?, ?, ?, '0', ?)"
                       % shifts, (SHIFT_KEY, "الصباحية", "Morning", self.today))
            db.execute("INSERT INTO %s (DISTR_ID, SPONSOR_ID, SERVICE_CENTER, ANAME, LNAME) VALUES (?, '', ?, ?, ?)"
                       % distrs, (DISTR, CENTRE, "أحمد علي", "Ahmed Ali"))
            db.execute("INSERT INTO %s (DISTR_ID, PERIOD_DATE, BONUS_TYPE, TRANS_AMOUNT, BONUS_AMOUNT, TRANS_STATUS,"
                       " EXP_DATE) VALUES (?, ?, '1', ?, ?, '0', ?)" % net,
                       (DISTR, self.month, BONUS, BONUS, (today + datetime.timedelta(days=90)).isoformat()))
            for number, (aname, lname, value) in enumerate(MONEY_SETS, 1):
                db.execute("INSERT INTO %s (DS_MONEY_SET, ANAME, LNAME, SET_AMOUNT, HELD) VALUES (?, ?, ?, ?, '0')"
                           % sets, (number, aname, lname, value))
            for doc, flag, net_val, tax, sign, void in INVOICES:
                db.execute("INSERT INTO %s (FLAG_TYPE, DOC_ID, USER_ID, SL_LOC_ID, DOC_DATE, NET_VAL, INV_ADD_TAX,"
                           " VOU_SIGN, VOID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)" % invoices,
                           (flag, doc, USER, CENTRE, self.today, net_val, tax, sign, void))
            db.commit()
        finally:
            db.close()
        self.tables = dict(shifts=shifts, pay=self.table_with("DS_PAY_FOR_DISTR", "PAID_AMOUNT", "PAY_TYPE"),
                           detail=self.table_with("USER_NO", "INV_AMOUNT", "PREV_INV_AMOUNT"),
                           counted=self.table_with("USER_NO", "DS_MONEY_SET", "SET_COUNT"))

    def log_in(self):
        self.start()
        self.wait_window("login")
        self.x.type(USER)
        self.x.key("Tab")
        self.x.type(PASSWORD)
        self.x.key("F2")
        self.main = self.wait_window("main")

    def shift_status(self):
        rows = self.row("SELECT SHIFT_STATUS, LAST_OPEN_DATE FROM %s WHERE SHIFT_ID = ?" % self.tables["shifts"],
                        SHIFT_KEY)
        return (rows[0][0].decode(), (rows[0][1] or b"").decode()[:10]) if rows else None

    def shift_opened_from_the_menu(self):
        self.menu("2", "9", "1")
        screen = self.wait_window("open_shift")
        self.x.type(SHIFT_ID)
        self.x.key("Tab")
        self.grab(screen, "open_shift")
        self.x.key("F2")
        wait_for("the shift to open", lambda: self.shift_status() == ("1", self.today), TIMEOUT)
        self.x.key("Escape")
        self.wait_closed(screen)

    def at(self, window, x, y):
        """A place on the window given from its leading edge (the walk runs
        in Arabic: from the right)."""
        left, top, width, _ = self.x.geometry(window)
        return left + width - x, top + y

    def distributor_paid(self):
        """The month's net bonus proposed for the distributor and paid with
        F2: one payment row, its block in the payment log."""
        self.menu("2", "6", "2")
        screen = self.wait_window("payment")
        # Number, month and bonus type keep what they start with.
        self.x.click(*self.at(screen, *DISTR_CELL))
        self.x.type(DISTR)
        self.x.key("Return")
        self.grab(screen, "payment")
        self.x.key("F2")
        # The number the voucher was saved with.
        self.answer_message("Return")
        query = "SELECT DS_PAY_FOR_DISTR, PAID_AMOUNT FROM %s WHERE DISTR_ID = ? AND PERIOD_DATE LIKE ?" % \
            self.tables["pay"]
        paid = self.wait_row("the payment", query, DISTR, self.month + "%")
        if len(paid) != 1 or abs(float(paid[0][1]) - float(BONUS)) > 1e-9:
            raise Failure("the payments stored: %r" % paid)
        voucher = paid[0][0].decode()
        log = os.path.join(self.data, "PAY2DISTR.log")
        wait_for("the payment log", lambda: os.path.exists(log) and voucher.encode() in open(log, "rb").read(),
                 TIMEOUT)
        self.x.key("Escape")
        self.wait_closed(screen)

    def cash_handed_over(self):
        """Fill Data lists the cashier with today's takings; his cash is
        counted in the dialog to the cent; the save stores rows whose
        denominations add up to AMOUNT."""
        self.menu("2", "2", "c")
        screen = self.wait_window("handover")
        self.x.click(*self.at(screen, *FILL_BUTTON))
        self.grab(screen, "handover_filled")
        # The count button of the first row: once to make the cell current,
        # once to press it.
        self.x.click(*self.at(screen, *COUNT_BUTTON))
        self.x.click(*self.at(screen, *COUNT_BUTTON))
        dialog = self.wait_window("count")
        # Each count typed into its row's cell: a click makes the cell
        # current, a second one puts the caret into it.
        for row, count in enumerate(COUNTS):
            x, y = COUNT_CELL
            for _ in range(2):
                self.x.click(*self.at(dialog, x, y + row * ROW_HEIGHT))
            self.x.type(count)
        self.grab(dialog, "count")
        self.x.key("F2")
        self.wait_closed(dialog)
        self.x.wait_active(screen)
        self.grab(screen, "handover_counted")
        self.x.key("F2")
        self.answer_message("Return")
        detail = self.wait_row("the hand-over", "SELECT USER_NO, AMOUNT, INV_AMOUNT FROM %s WHERE USER_NO = ?"
                               % self.tables["detail"], USER)
        counted = self.row("SELECT SET_COUNT, SET_AMOUNT FROM %s WHERE USER_NO = ?" % self.tables["counted"], USER)
        cash = sum(round(decimal.Decimal(repr(float(c))) * decimal.Decimal(repr(float(v))), 3) for c, v in counted)
        if len(detail) != 1 or decimal.Decimal(repr(float(detail[0][1]))) != cash or cash != TAKINGS:
            raise Failure("the hand-over stored %r with denominations %r (%s, takings %s)"
                          % (detail, counted, cash, TAKINGS))
        if decimal.Decimal(repr(float(detail[0][2]))) != TAKINGS:
            raise Failure("the hand-over's invoices: %r, takings %s" % (detail, TAKINGS))
        self.x.key("Escape")
        self.wait_closed(screen)

    def shift_closed_from_the_menu(self):
        self.menu("2", "9", "2")
        screen = self.wait_window("close_shift")
        self.x.type(SHIFT_ID)
        self.x.key("Tab")
        self.grab(screen, "close_shift")
        self.x.key("F2")
        wait_for("the shift to close", lambda: self.shift_status() == ("0", self.today), TIMEOUT)
        self.x.key("Escape")
        self.wait_closed(screen)

    def contact_corrected(self):
        """Files, Distributors, Distr Contact Update: the cash desk's
        distributor (of the station's centre) given a telephone, stored with
        F2; the screen clears for the next one."""
        distrs = self.table_with("DISTR_ID", "TELEPHONE", "LAST_RENEWAL_DATE")
        self.menu("1", "1", "8")
        screen = self.wait_window("contact_update")
        self.x.type(DISTR)
        # Past the name, which is shown, not typed into.
        self.x.key("Tab", "Tab")
        self.x.type(PHONE)
        self.x.key("Tab")
        self.grab(screen, "contact_update")
        self.x.key("F2")
        self.wait_row("the distributor's new telephone", 'SELECT 1 FROM "%s" WHERE DISTR_ID = ? AND TELEPHONE = ? '
                      'AND LAST_RENEWAL_DATE LIKE ?' % distrs, DISTR, PHONE, self.today + "%")
        self.x.key("Escape")
        self.wait_closed(screen)

    def cash_desk_day(self):
        """A third run on the same data: the shift opened, a distributor
        paid, the cashier's cash handed over, the shift closed, a
        distributor's telephone corrected; then the run ends."""
        self.seed_cash_day()
        self.log_in()
        self.shift_opened_from_the_menu()
        self.distributor_paid()
        self.cash_handed_over()
        self.shift_closed_from_the_menu()
        self.contact_corrected()
        # No screen is open: Escape ends the run at once.
        self.x.wait_active(self.main)
        self.x.key("Escape")
        status = self.ended()
        if status != 0:
            raise Failure("the cash desk's run ended with status %d" % status)

    # ---- The administrator's road

    def clerk_made(self, users):
        self.menu("4", "3", "1")
        screen = self.wait_window("users")
        self.x.type(CLERK)
        self.x.key("Tab")
        self.x.type(CLERK_NAME)
        self.x.key("Tab")
        self.x.type(CLERK_PASSWORD)
        self.x.key("Tab")
        self.x.type(CLERK_PASSWORD)
        self.x.key("Tab")
        # A new user starts as a Normal User.
        self.grab(screen, "clerk")
        self.x.key("F2")
        stored = self.wait_row("the clerk", "SELECT USER_TYPE, ANAME FROM %s WHERE OBJ_TYPE = 'U' AND USER_ID = ?"
                               % users, CLERK)
        if stored[0] != (b"N", CLERK_NAME.encode()):
            raise Failure("the clerk was stored as %r" % (stored[0],))
        self.x.key("Escape")
        self.wait_closed(screen)

    def group_made(self, members):
        self.menu("4", "3", "3")
        screen = self.wait_window("groups")
        self.x.type(GROUP)
        self.x.key("Tab")
        self.x.type(GROUP_NAME)
        # The member grid's first cell: once to make it current, once for
        # the caret.
        for _ in range(2):
            self.x.click(*self.at(screen, *MEMBER_CELL))
        self.x.type(CLERK)
        self.grab(screen, "group")
        self.x.key("F2")
        self.wait_row("the membership", "SELECT 1 FROM %s WHERE USER_ID = ? AND GROUP_ID = ?" % members, CLERK, GROUP)
        self.x.key("Escape")
        self.wait_closed(screen)

    def group_given_menus(self, perms):
        self.menu("4", "3", "4")
        screen = self.wait_window("group_perms")
        self.x.type(GROUP)
        self.x.key("Tab")
        self.x.click(*self.at(screen, *LOAD_PERM_BUTTON))
        # Files, then Distributors, opened with "+"; "Distributors Def." is
        # the first item under them.
        self.x.click(*self.at(screen, *TREE_FIRST_ROW))
        self.x.key("plus", "Down", "plus", "Down")
        self.x.click(*self.at(screen, *ADD_BOX))
        # Back into the tree (the box is validated as it is left) and down
        # to "Distr. Tree".
        self.x.click(*self.at(screen, *TREE_FIRST_ROW))
        self.x.key(*(["Down"] * (2 + TREE_ROWS_TO_DISTR_TREE)))
        self.x.click(*self.at(screen, *ACCESS_BOX))
        self.grab(screen, "group_perms")
        self.x.key("F2")
        # The two items with their letters (their menus above them get
        # Access as well).
        query = "SELECT MENU_ID, PERMISSION FROM %s WHERE OBJ_TYPE = 'G' AND USER_ID = ? AND MENU_ID IN (?, ?)" % perms
        wanted = sorted((menu.encode(), letters.encode()) for menu, letters in GROUP_ITEMS)
        wait_for("the group's permissions",
                 lambda: sorted(self.row(query, GROUP, *(menu for menu, _ in GROUP_ITEMS))) == wanted, TIMEOUT)
        self.x.key("Escape")
        self.wait_closed(screen)

    def administrators_road(self):
        """A fourth run: administrator 001 makes the clerk and his group and
        gives the group two items; a fifth: the clerk logs in through the
        dialog and finds only those items on the menu bar."""
        users = self.table_with("OBJ_TYPE", "USER_ID", "USER_WORD")
        members = self.table_with("USER_ID", "GROUP_ID")
        perms = self.table_with("OBJ_TYPE", "USER_ID", "MENU_ID", "PERMISSION")
        log = self.table_with("OP_TYPE", "USER_ID", "DICT_ID")
        self.log_in()
        self.clerk_made(users)
        self.group_made(members)
        self.group_given_menus(perms)
        self.x.wait_active(self.main)
        self.x.key("Escape")
        status = self.ended()
        if status != 0:
            raise Failure("the administrator's run ended with status %d" % status)
        # The clerk through the log-in dialog.
        self.start()
        self.wait_window("login")
        self.x.type(CLERK)
        self.x.key("Tab")
        self.x.type(CLERK_PASSWORD)
        self.x.key("F2")
        self.main = self.wait_window("main")
        self.grab(self.main, "clerk_menu_bar")
        self.wait_row("the clerk's log-in", "SELECT 1 FROM %s WHERE OP_TYPE = '01' AND USER_ID = ?" % log, CLERK)
        # Files, then Distributors: the screen grabbed whole once the menus
        # have opened and stopped changing.
        before = self.x.grab(0, 0, self.x.width, self.x.height)
        self.menu("1", "1")
        last = [None]

        def settled():
            shot = self.x.grab(0, 0, self.x.width, self.x.height)
            if shot.rows == before.rows:
                return None
            done = last[0] is not None and last[0].rows == shot.rows
            last[0] = shot
            return shot if done else None
        shot = wait_for("the Distributors menu to open", settled, TIMEOUT)
        if self.grabs:
            shot.write_png(os.path.join(self.grabs, "%02d_clerk_distributors_menu.png" % self.runs))
        self.x.key("Escape", "Escape", "Escape")
        self.x.wait_active(self.main)
        self.x.key("Escape")
        status = self.ended()
        if status != 0:
            raise Failure("the clerk's run ended with status %d" % status)


def main():
    program = sys.argv[1]
    grabs = sys.argv[2] if len(sys.argv) > 2 else None
    missing = missing_tools()
    if missing:
        if os.environ.get("CI"):
            print("FAIL: missing %s (install the packages of scripts/packages.txt)" % ", ".join(missing))
            return 1
        print("SKIP: missing %s; install them to run the program in a real window" % ", ".join(missing))
        return SKIP
    if grabs:
        os.makedirs(grabs, exist_ok=True)
    work = tempfile.mkdtemp(prefix="vdo_walk_")
    started = time.monotonic()
    try:
        with X_Session(work) as x:
            # Every Arabic letter the walk types has a key of its own.
            x.keyboard_with(TYPE_NAME + TYPE_NAME_2 + CODE_NAME + UNSAVED_NAME + DISTR_NAME + SON_NAME + CLERK_NAME +
                            GROUP_NAME)
            walk = Walk(x, program, work, grabs)
            try:
                walk.first_start()
                types = walk.type_saved_from_the_menu()
                walk.code_saved_from_the_menu()
                walk.screens_follow_the_main_window(types)
                walk.enter_loads_the_type(types)
                walk.escape_asks_first(types)
                walk.store_station_params()
                walk.wrong_password_refused()
                walk.distributors_registered()
                walk.cash_desk_day()
                walk.administrators_road()
            except Failure:
                if grabs:
                    x.grab(0, 0, x.width, x.height).write_png(os.path.join(grabs, "failed_here.png"))
                raise
            finally:
                walk.stop()
        print("OK in %.0f s" % (time.monotonic() - started))
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure)
        for name in sorted(os.listdir(work)):
            if name.endswith(".log"):
                with open(os.path.join(work, name), errors="replace") as f:
                    print("---- %s\n%s" % (name, f.read()[-3000:]))
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
