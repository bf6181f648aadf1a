#pragma once

// Which window opened a special-service or care-record editor: the desk tab or the statistics
// window. Only the statistics window offers "选择客户".
enum class EditorOpener { None, Desk, Statistics };
