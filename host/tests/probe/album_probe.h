// The album probe: a template plug-in module built for the album tests, exporting only the
// plug-in contract, through which the tests drive the host exactly as a template plug-in does.
//
// It lists the templates 1 "Classic", 2 "Folders" (a sub-folder per picture) and 3 "classic". Its
// parameters, for every template: Title (edit, "Probe album"), Columns (range 1 to 10, 3), Layout
// (list Grid, List, Strip; Grid chosen), Background (colour 0xFFFFFF), CaptionFont (Verdana,
// height -13, weight 400), HomePage (URL "index.html"), Sharpness (slider 0 to 100, 40), Divider
// (separator), Extras (folder, ""), Spacing (integer, 5), Logo (local file
// "/templates/classic/logo.png" with the destination "logo.png" as a kind-4 entry and a filter),
// Watermark (image, ""), Music (file to copy, "", destination "music.mp3", a filter and the
// extension "mp3"), ShowDates (yes/no, 1) and Caption (string, "by me"). Its album address is the
// folder and "/index.html".
//
// Generate writes into the album folder, through the host's operations only: a copy of every
// picture as <album or "images">/<index>.<extension>, index.html, the first picture shrunk to fit
// 40 x 40 as thumbs/0.jpg (loaded with its side file through the graphic processor), and
// report.txt, one line each:
//   template <id>
//   params <GetTemplateParams result>, then per parameter
//     param <name> type=<type> <kind>:<number>:<text>[:<face>/<height>/<weight>]...
//   image <index> name=.. desc=.. album=.. ext=.. id=<fingerprint> path=.. copy=<name>:<result>
//   page yes|no; output <GetOutputPath of index.html>
//   escape-stream no, escape-path no, escape-copy <result>, escape-file <result> (names that
//     climb out of the album folder), missing-image <copy result> <id> <id of -1>
//   picture <width>x<height> thumb=yes|no
//   then progress 25, 50, 75 and 100 with the texts "Page 1" to "Page 4": after a cancel
//   "cancelled <step>" and the result -1, else "finished" and 0.
// Every call is recorded as a line "AlbumProbe <operation> [<id>]" in the file named by the
// environment variable QV_PROBE_LOG, as the plug-in manager's probes do.
#pragma once

constexpr const char* kAlbumProbeId = "AlbumProbe";
constexpr int kAlbumProbeVersion = 160;
