/*
 * Wraps a piano roll widget as a panel view over the form's pianoRoll and rollMark pictures. Its
 * hover becomes readout text, and its left-clicks become note choices forwarded to the form. The
 * hover callback holds the form by reference, so the form must outlive the widget.
 */
#include "app/qt/piano_roll_view.h"

#include "app/qt/piano_roll_widget.h"
#include "app/qt/view_places.h"
#include "app/song_form.h"

namespace son::qt {

PianoRollView::PianoRollView(const SongForm& form, PanelContext context)
    : roll_(new PianoRollWidget(form.pianoRoll, form.rollMark)) {
    roll_->setObjectName("pianoRoll");
    roll_->onHover = [&form, readout = context.readout](const roll::NoteBox* note) {
        readout(note != nullptr ? form.noteReadout(note->slot, note->track, note->noteEvent) : std::string());
    };
    roll_->onChoose = [forward = context.forward](const roll::NoteBox& note) {
        const int slot = note.slot, event = note.noteEvent;
        forward([=](SongForm& f) { f.chooseNote(slot, event); });
    };
}

QWidget* PianoRollView::widget() { return roll_; }

bool PianoRollView::sync(const SongForm& form) {
    // The notes and the mark are checked apart, so a moved mark only repaints and never lays the
    // notes out again.
    if (watch_.changed(form.pianoRoll)) roll_->refreshContent();
    if (watch_.changed(form.rollMark)) roll_->refreshMark();
    return false;
}

void PianoRollView::placedAt(ViewPlace where) {
    if (where == ViewPlace::panel) return roll_->fitAsOpened();
    roll_->fitToWindow();
}

}  // namespace son::qt
