// A change of the books whose undo failed waits in the year's posting
// journal for the next open, which writes it into the record files. An
// operation that takes the record files as they lie (a backup copies
// them, a rollover carries them into the next year) would leave that change
// out, although the user was told it is kept: it writes the journal first.
#pragma once

class YearFolder;

// Closes the loaded year's files and, when its folder (`year`, as the
// operation holds it) holds a journal, writes it into the record files as
// the open would, and tells the user. `operation` names the operation for
// the messages ("backup", "rollover"). False, told, when the journal could
// not be written: the operation is then refused. The year's files stay
// closed either way.
bool WriteWaitingJournal(const char* operation, const YearFolder& year);
