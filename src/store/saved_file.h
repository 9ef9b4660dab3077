#pragma once

#include <QString>

class QSaveFile;

namespace tolvi {

// Ends the writing of a QSaveFile so that the old file is replaced only once every byte
// has reached the disk: buffered writes, the flush and the sync must all have succeeded,
// else the new bytes are dropped, nothing is renamed and the old file stays as it was.
// Returns an empty text when the file was replaced, else why it was not.
QString commitWhenOnDisk(QSaveFile& file);

// Makes the names in `folder` (a file renamed into it) safe from a power cut, as far as the
// file system allows.
void syncFolder(const QString& folder);

} // namespace tolvi
