#pragma once

#include <QIODevice>
#include <QString>

struct zip;
struct zip_file;

namespace tolvi::foreign {

// One file inside a zip archive, read as a stream without unpacking it to the disk.
class ZipEntry final : public QIODevice {
public:
    // Opens the first entry whose name is `name` or ends with "/" + `name`; throws
    // std::runtime_error naming the archive when it cannot.
    ZipEntry(const QString& archive, const QString& name);
    ~ZipEntry() override;

    bool isSequential() const override { return true; }
    // The entry's unpacked size.
    qint64 size() const override { return size_; }
    qint64 bytesReadSoFar() const { return read_; }
    qint64 bytesAvailable() const override { return size_ - read_ + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return read_ >= size_ && QIODevice::bytesAvailable() == 0; }

    // Whether the archive holds such an entry.
    static bool contains(const QString& archive, const QString& name);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip* archive_ = nullptr;
    zip_file* file_ = nullptr;
    qint64 size_ = 0;
    qint64 read_ = 0;
};

} // namespace tolvi::foreign
