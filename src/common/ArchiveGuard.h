#pragma once
// Last year's data opened through the data switch are there to be looked at and printed: the
// tables clerks type into refuse every write, whichever screen makes it, with a text that says
// why. The year-end rows alone may still take the late declaration and its calculation, each
// asked for first (ArchiveYearEndWrite).
#include <QString>

namespace pelkan {

struct Databases;

// True while the data switch has last year's data open.
bool ArchiveOpen();
// The year of the data open (the archive's processing year).
int ArchiveYear();

// Guards the three databases of the archive just opened (their close lifts it).
void GuardArchive(Databases& d);

// While one stands, the archive's year-end rows take writes as well.
class ArchiveYearEndWrite {
public:
    ArchiveYearEndWrite();
    ~ArchiveYearEndWrite();
    ArchiveYearEndWrite(const ArchiveYearEndWrite&) = delete;
    ArchiveYearEndWrite& operator=(const ArchiveYearEndWrite&) = delete;

private:
    bool lifted_ = false;
};

// What a refused write of the archive says.
QString ArchiveRefusal(int year);
// The question before the late declaration is written into the archive's year-end rows, and
// before the year-end calculation is run on them.
QString AskArchiveDeclaration(int year);
QString AskArchiveCalculation(int year);

}  // namespace pelkan
