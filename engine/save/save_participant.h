#pragma once
// A record owner that takes part in saving. It is live from construction to destruction: the
// global "Save" asks every live participant for its record, and "Load" hands each live
// participant the record stored under its identifier (and calls nobody without one).
#include <string>
#include <vector>

namespace Duskreach::Engine {

class SaveParticipant {
public:
    virtual ~SaveParticipant();

    // The record identifier, unique in the store.
    virtual std::string GetGuid() const = 0;
    // The record as JSON text.
    virtual std::string OnSave() = 0;
    // The same text into out, which the save keeps between saves: a record written straight
    // into it (JsonWriter, WriteJsonText) stops allocating once out has grown to its size.
    virtual void OnSaveInto(std::string& out) { out = OnSave(); }
    // Restores from the record's JSON text.
    virtual void OnLoad(const std::string& text) = 0;
    virtual bool ShouldBeSaved() const { return true; }
    // True: the record goes to "SceneIndependent"; false: to the section of the scene loaded
    // when the save happens.
    virtual bool IsSceneIndependent() const = 0;

    // Stops taking part in saving for the rest of its life (a duplicate about to go, whose
    // default record must not reach the store).
    void WithdrawFromSaving();

    // Every live participant, oldest first.
    static const std::vector<SaveParticipant*>& Live();
    static bool IsLive(const SaveParticipant* participant);

protected:
    SaveParticipant();
    SaveParticipant(const SaveParticipant&);
    SaveParticipant& operator=(const SaveParticipant&) { return *this; }
};

}  // namespace Duskreach::Engine
