#pragma once
#include "preview_state.h"
#include "report_document.h"
#include <QMainWindow>
#include <memory>

class Messages;
class ModalRunner;
class QLabel;
class PreviewPages;
class QPrinter;
class QSlider;
class QToolButton;

// 打印预览: one window per previewed report; pages, zoom, printer set-up, printing and PDF export.
class TQorinPreview : public QMainWindow {
    Q_OBJECT
public:
    TQorinPreview(
        std::shared_ptr<const ReportDocument> document, Messages& messages, QWidget* parent = nullptr);
    ~TQorinPreview() override;

    // Lays the report out, opens a new preview on it and shows it maximised, not modal. The window
    // deletes itself when closed.
    static TQorinPreview* open(
        const ReportLayout& layout, const Query& source, Messages& messages, QWidget* parent = nullptr);
    static TQorinPreview* open(
        std::shared_ptr<const ReportDocument> document, Messages& messages, QWidget* parent = nullptr);

    const ReportDocument& document() const { return *m_doc; }
    const PreviewState& state() const { return m_state; }
    PreviewPages* previewWidget() const { return m_preview; }
    QPrinter& printer() { return *m_printer; }

    // Dialogs of the printer set-up run through this runner (exec() unless replaced).
    void setModalRunner(ModalRunner& runner) { m_runner = &runner; }

    // Saves the report as PDF; reports a failure through the messages. The button asks for the path.
    bool exportPdf(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addButton(const QString& name, const QString& hint, int picture);
    void setZoom(double percent);
    void showCurrentPage();
    void showPageNumber();
    void fitPage();
    void fitWidth();
    void sliderMoved(int position);
    void printerSetup();
    void printReport();
    void askExportPdf();
    bool printerAvailable();

    std::shared_ptr<const ReportDocument> m_doc;
    Messages& m_messages;
    ModalRunner* m_runner;
    std::unique_ptr<QPrinter> m_printer;
    PreviewPages* m_preview = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_pageLabel = nullptr; // "第 2 页 / 共 3 页"
    PreviewState m_state;
};
