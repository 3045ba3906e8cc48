#pragma once

// A window stand-in that records what a run shows, in order: the bar, the
// cursor, and whatever the display kind adds.

#include <windows.h>

#include <string>
#include <vector>

template <typename Display>
class RecordingOf : public Display {
public:
    std::vector<std::string> events;
    int messageRounds = 0;

    void SetProgressMax(int maximum) override {
        events.push_back("max " + std::to_string(maximum));
    }
    void SetProgressPosition(int position) override {
        events.push_back("position " + std::to_string(position));
    }
    void ProcessMessages() override {
        ++messageRounds;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    void SetBusyCursor(bool busy) override { events.push_back(busy ? "busy" : "normal"); }

    // The events of one kind ("position", "finished"), in order.
    std::vector<std::string> Only(const std::string& kind) const {
        std::vector<std::string> chosen;
        for (const std::string& event : events) {
            if (event.rfind(kind + " ", 0) == 0) chosen.push_back(event);
        }
        return chosen;
    }
};
