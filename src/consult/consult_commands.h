#pragma once

class App;

// Connects the consultation windows to the buttons of the consultation page.
void installConsultationCommands(App& app);

// "咨询转派工": opens the customer registration filled from the current consultation; saving it also
// marks that consultation "上工", in the same transaction. False when nothing was opened.
bool convertCurrentConsultation(App& app);
