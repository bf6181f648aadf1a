#pragma once
class QDialog;

// Shows modal windows: exec() in the program; a non-blocking show in tests, so that a test can
// fill fields, press buttons and then read what was stored. Before showing, the window's fields are
// named by their labels, the focus put on the first field the operator types in and the buttons
// given their usual keys (giveUsualKeys()).
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    int run(QDialog& dialog);

protected:
    virtual int present(QDialog& dialog);
};

class NonBlockingRunner : public ModalRunner {
protected:
    int present(QDialog& dialog) override;
};
