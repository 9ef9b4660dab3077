#pragma once

#include <QLabel>

namespace tolvi {

// A one-line label that never widens its window: it takes the width its layout gives and
// cuts its text to fit with "…", the whole text then in its tooltip.
class ElidedLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    ~ElidedLabel() override;

    void setFullText(const QString& text);
    QString fullText() const { return fullText_; }

    // As wide as a few characters; the height of one line.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString fullText_;
};

} // namespace tolvi
