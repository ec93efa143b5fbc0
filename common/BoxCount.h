// How many boxes this run has shown, the messages' (DispMessage) and the
// questions' (AskQuestion) alike: a task that compares the count before and
// after knows whether it said anything (the data integrity check, which
// says that it found nothing to mend only when it said nothing else).
#pragma once

unsigned BoxesShown();
// Counts one box shown.
void CountBoxShown();
