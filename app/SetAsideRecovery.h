// At the program's start: books that a conversion over a listed year,
// stopped part-way, left set aside are put back before anything opens them
// (store/SetAsideBooks.h).
#pragma once

// Each listed year no other program holds; the treasurer is told what was
// put back and what could not be.
void RecoverSetAsideYears();
