#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "t_screen.h"

class TForm;

// The application object: start-up, the forms, the message loop, and the
// default display of an error that an event handler raises.
class TApplication {
public:
    TApplication(HINSTANCE instance, int showCommand);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Registers the common control classes the forms use.
    void Initialize();

    // The program's life: initialises, creates the forms, runs until the main
    // form is closed. An error on the way (a window that cannot be made) is
    // shown in the error box; the result is then 1, else 0.
    int Execute(const std::function<void(TApplication&)>& createForms) noexcept;

    // Creates a form; the first one created is the main form, shown by Run.
    template <typename Form>
    Form& CreateForm() {
        auto form = std::make_unique<Form>(*this);
        Form& created = *form;
        AddForm(std::move(form));
        return created;
    }

    // Shows the main form and handles messages until the application is
    // terminated (the main form closed).
    void Run();
    // Handles every message waiting now, then returns.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Shows the exception being handled in a modal error box. For catch
    // blocks at the boundary of a window procedure: nothing may unwind
    // through the system's code that called it.
    void HandleException() noexcept;
    // The error box: the message with a final ".", the error icon, and the
    // application's title as caption.
    void ShowException(const std::string& messageUtf8);
    // The same box with the warning icon.
    void ShowWarning(const std::string& messageUtf8);
    // The same box with the information icon.
    void ShowInformation(const std::string& messageUtf8);
    // A question with Yes and No, No the default; true for Yes.
    bool Ask(const std::string& questionUtf8);
    // The message as a box shows it: a final "." unless it already ends a
    // sentence.
    static std::wstring ErrorBoxText(const std::string& messageUtf8);

    // The program's file name up to its first dot, letters after the first
    // in lower case: "MY.CONV.EXE" gives "My".
    const std::wstring& Title() const { return title_; }
    static std::wstring TitleFromProgramPath(const std::wstring& programPath);

    TScreen& Screen() { return screen_; }
    HINSTANCE Instance() const { return instance_; }
    TForm* MainForm() const { return mainForm_; }

private:
    void AddForm(std::unique_ptr<TForm> form);
    void Dispatch(MSG& message);
    int ShowBox(const std::wstring& text, UINT style);

    HINSTANCE instance_;
    int showCommand_;
    std::wstring title_;
    TScreen screen_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool comInitialized_ = false;
};
