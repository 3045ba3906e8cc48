#pragma once

// What a converter run needs of the window that shows it.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;

    // The bar's maximum, in seconds; its minimum stays 0.
    virtual void SetProgressMax(int maximum) = 0;
    // The bar's position, in seconds.
    virtual void SetProgressPosition(int position) = 0;
    // Handles all pending window messages, so the window repaints and answers.
    virtual void ProcessMessages() = 0;
    // The application-wide cursor: busy while a run is in progress.
    virtual void SetBusyCursor(bool busy) = 0;
    // Whether the user has asked, while messages were handled, for the run to
    // be stopped.
    virtual bool StopRequested() const { return false; }
};

// Sets the display's busy cursor for the length of a scope.
class BusyCursor {
public:
    explicit BusyCursor(ProgressDisplay& display) : display_(display) {
        display_.SetBusyCursor(true);
    }
    ~BusyCursor() { display_.SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    ProgressDisplay& display_;
};
