// One mission slot ("m1".."m3") or achievement: its saved record, the shell saying which
// preset it came from, and the rule template that counts it.
#pragma once

#include <memory>
#include <string>

#include "persistence/mission_containers.h"
#include "platform/engine/event.h"

namespace slopes {

class TemplateMissionBase;

class Mission {
public:
    // A mission was completed by skipping.
    static inline engine::Event<> forcedCompleteEvent;

    std::string key;
    std::unique_ptr<MissionShellDataContainer> shell;
    std::unique_ptr<MissionDataContainer> data;
    TemplateMissionBase* ruleTemplateReference = nullptr;

    // The slot stored under key (its shell under key + "sh"); fresh records when none.
    static std::unique_ptr<Mission> loadFromFile(const std::string& key);

    bool isCompleted() const { return data && data->count >= data->requiredCount; }
    // The four first fields all zero: never set up.
    bool isNewFile() const;

    // count = requiredCount, save, the completion step (toast and set check), then
    // forcedCompleteEvent.
    void forceComplete();
    // "" when the slot has no template.
    std::string description() const;
};

}  // namespace slopes
