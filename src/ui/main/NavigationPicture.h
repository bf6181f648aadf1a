#pragma once
#include <QPixmap>
#include <QWidget>

// The navigation picture on the left of the main window: five items, one highlighted. A press on an
// item highlights it (by showing the prepared picture with that item highlighted) and reports it.
class NavigationPicture : public QWidget {
    Q_OBJECT
public:
    explicit NavigationPicture(QWidget* parent = nullptr);
    int highlighted() const { return m_highlighted; }
    void setHighlighted(int item);
    const QPixmap& currentPicture() const { return m_pictures[m_highlighted]; }

signals:
    void itemPressed(int item);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QPixmap m_pictures[5];
    int m_highlighted = 0;
};
