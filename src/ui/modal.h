#pragma once
class QDialog;

// Shows modal windows: exec() in the program; a non-blocking show in tests, so that a test can
// fill fields, press buttons and then read what was stored.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual int run(QDialog& dialog);
};

class NonBlockingRunner : public ModalRunner {
public:
    int run(QDialog& dialog) override;
};
