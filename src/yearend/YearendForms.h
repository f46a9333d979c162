#pragma once
// The year-end windows by their form names, and the menu's year-end calculation.
namespace pelkan::yearend {

// Registers FormNenchoKeisan and the year-end input screens of every year version, and gives the
// menu's 年末調整計算 its run.
void registerForms();

// The menu's button: the start dialog, then, once it is gone and the menu's flag says so, the
// batch over the shared databases with the progress window.
void NenchoFlow();
// The batch with the shared settings; a message lists what did not go through.
void NenchoKeisanShared();

}  // namespace pelkan::yearend
