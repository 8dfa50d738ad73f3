#pragma once

namespace gig::system {

// The browses of the choice tables, each started from the frame's Edit menu on a thread of its
// own. Each lists its table in the order of its one sort key, with a step locator on the
// choice's text, and maintains it through its form (Update<table>): the text, and beside it
// the miles of a venue or the notes of an editing application.
void SongProvider();
void BrowseCustomStatus();
void BrowseSongStatCho();
void BrowseCustomFormat();
void RecordCho();
void BrowseFixStatCho();
void CopyStatCho();
void BrowseStatusCho();
void BrowseVenue();
void BrowseVocalistCho();
void BrowseGenreCho();
void EditAppCho();
void BrowseDist();

} // namespace gig::system
