#pragma once

class App;

// Connects the special-service and care windows to the page buttons, the menu entries and the
// desk tabs "特殊服务" and "护理记录".
void installCareCommands(App& app);
