// Qt's own file dialog in Chinese whatever the system locale: the kinds of file and their dates.
#pragma once

class QFileDialog;

namespace look {

// Qt's own dialog (not the platform's) lists a folder as "文件夹", a file as "PDF 文件", its date as
// "2024-01-31 09:05" and its size in the program's locale, instead of the system locale's texts
// ("Folder", "31 Jan", "1 bytes"). Safe to call more than once; look::install applies it to every
// file dialog of the program.
void speakChinese(QFileDialog& dialog);

} // namespace look
