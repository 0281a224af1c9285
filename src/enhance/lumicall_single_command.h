#pragma once
// "Enhance with Lumicall": sends the open document's trace to the service
// behind a please-wait window and, on success, reloads the document from
// the enhanced trace. The document itself lives in the windowed shell,
// which hands it over through LumicallDocument.

#include <QString>

class QWidget;

class LumicallDocument {
public:
    virtual ~LumicallDocument() = default;
    // The document holds an ABIF file image (the command is enabled).
    virtual bool holdsAbifImage() const = 0;
    virtual QString path() const = 0;
    virtual QString sampleName() const = 0;
    virtual bool enhanced() const = 0;
    virtual void setEnhanced(bool enhanced) = 0;
    // Modified, or with an undo history.
    virtual bool hasEdits() const = 0;
    // The save-changes question; false when the user cancelled.
    virtual bool saveModified() = 0;
    // Reads the enhanced trace into the document (keeping its path),
    // applies the opening trims, leaves it modified with an empty history.
    virtual void reload(const QString& enhancedTrace) = 0;
    virtual void showStatus(const QString& text) = 0;
};

void runLumicallSingleCommand(QWidget* parent, LumicallDocument& document);
