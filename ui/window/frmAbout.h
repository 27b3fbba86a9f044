#pragma once

#include <QDialog>

class QLabel;

// The borderless About window: the program's name and version in orange on dark grey, and a
// Close face that, like Enter and Escape, ends it.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* owner);

    QString TitleText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblClose = nullptr;
};
