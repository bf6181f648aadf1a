#pragma once
#include <QList>
#include <QObject>

class App;
class ThpdaForm;
class TspjthForm;
class TspjthcxForm;
class TspxxForm;
class QWidget;

// The goods windows, created once at start-up (the module is the App's child; the App owns and deletes
// the windows it creates), and the commands of the main window that open them.
class GoodsWindows : public QObject {
    Q_OBJECT
public:
    static GoodsWindows* create(App& app);
    // The goods archive, the article editor, stock in/out and the stock statistics.
    QList<QWidget*> createWindows();
    void installCommands();

    // The goods windows of a started App.
    static GoodsWindows& of(App& app);

    ThpdaForm* hpdaForm() const { return m_hpda; }
    TspxxForm* spxxForm() const { return m_spxx; }
    TspjthForm* spjthForm() const { return m_spjth; }
    TspjthcxForm* spjthcxForm() const { return m_spjthcx; }

private:
    explicit GoodsWindows(App& app);

    App& m_app;
    ThpdaForm* m_hpda = nullptr;
    TspxxForm* m_spxx = nullptr;
    TspjthForm* m_spjth = nullptr;
    TspjthcxForm* m_spjthcx = nullptr;
};
