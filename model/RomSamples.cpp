// The instrument's ROM samples in the order of their numbers: name (the
// instrument pads it with blanks to 24 characters), number of alternative
// start offsets, and whether the sample data is stored compressed.

#include "model/RomSamples.h"

// Holds three constant tables that turn a sample number into its name, start-offset count and
// storage flag by plain array position: multisamples first, then drum samples, then the stereo
// view of the drum samples. No code runs here and nothing changes at run time, so the tables can
// be read in any order and from any thread. The first two tables are independent numberings, and
// one name may stand in both with different data: "Flexatone" is 342 with 2 offsets as a
// multisample, but 349 with 3 as a drum sample. The stereo table depends on the drum table, whose
// left and right rows it joins under one name.
const SRomSample SAMPLENAMES_MS_Z52407[kRomMultiSampleCount] = {
    {"Acoustic Piano", 2, true},  // 0
    {"A.Piano-Y4", 4, true},  // 1
    {"Electric Grand Piano", 2, true},  // 2
    {"E.Piano-Suit Bright mp", 2, true},  // 3
    {"E.Piano-Suit Bright mf", 2, true},  // 4
    {"E.Piano-Suit Bright  f", 2, true},  // 5
    {"E.Piano-Suit Dark mp", 2, true},  // 6
    {"E.Piano-Suit Dark mf", 2, true},  // 7
    {"E.Piano-Suit Dark  f", 2, true},  // 8
    {"E.Piano-Wurly mf", 2, true},  // 9
    {"E.Piano-Wurly  f", 2, true},  // 10
    {"E.Piano-XQM 1", 1, true},  // 11
    {"E.Piano-XQM 2", 2, true},  // 12
    {"E.Piano-XQM 3", 2, true},  // 13
    {"E.P. Pad 1", 2, true},  // 14
    {"E.P. Pad 2", 2, true},  // 15
    {"E.P. Wave mp", 0, true},  // 16
    {"E.P. Wave mf", 0, true},  // 17
    {"E.P. Wave f", 0, true},  // 18
    {"Clavi-AC", 2, true},  // 19
    {"Clavi-AD", 2, true},  // 20
    {"Clavi-BC", 2, true},  // 21
    {"Clavi-BD", 2, true},  // 22
    {"Harpsichord", 2, true},  // 23
    {"E.Organ-Perc 1", 2, true},  // 24
    {"E.Organ-Perc 2", 2, true},  // 25
    {"E.Organ-Perc 3", 2, true},  // 26
    {"E.Organ-2' Perc", 1, true},  // 27
    {"E.Organ-Y4 1", 2, true},  // 28
    {"E.Organ-Y4 2", 2, true},  // 29
    {"E.Organ-J6 5", 2, true},  // 30
    {"E.Organ-J6 3", 2, true},  // 31
    {"E.Organ-Jazz 1TR", 2, true},  // 32
    {"E.Organ-Jazz 3TR", 2, true},  // 33
    {"E.Organ-Perc 3rd", 2, true},  // 34
    {"E.Organ-Soft", 2, true},  // 35
    {"E.Organ-Full", 2, true},  // 36
    {"E.Organ-Dist", 2, true},  // 37
    {"E.Organ-Tam", 1, true},  // 38
    {"E.Organ-Tam 1TR", 2, true},  // 39
    {"E.Organ-Tam 2TR", 2, true},  // 40
    {"E.Organ-Tam 3TR", 2, true},  // 41
    {"Positive Organ 1", 2, true},  // 42
    {"Positive Organ 2", 1, true},  // 43
    {"Pipe Organ-Mixture 1", 1, true},  // 44
    {"Pipe Organ-Mixture 2", 1, true},  // 45
    {"Pipe Organ-Reed", 1, true},  // 46
    {"Pipe Organ-Full", 1, true},  // 47
    {"Kalimba", 2, true},  // 48
    {"Kalimba-Mute", 0, true},  // 49
    {"Kalimba J6", 2, true},  // 50
    {"Music Box 1", 2, true},  // 51
    {"Music Box 2", 2, true},  // 52
    {"Marimba", 2, true},  // 53
    {"Xylophone", 2, true},  // 54
    {"Vibraphone", 3, true},  // 55
    {"Celesta", 2, true},  // 56
    {"Glockenspiel", 2, true},  // 57
    {"Tubular Bell", 2, true},  // 58
    {"Log Drum", 2, true},  // 59
    {"Steel Drum", 2, true},  // 60
    {"Gamelan", 2, true},  // 61
    {"Metal XQM Bell", 2, true},  // 62
    {"XQM Bell", 2, false},  // 63
    {"XQM Glass Bell", 1, false},  // 64
    {"Ensemble Bell", 2, true},  // 65
    {"Flute", 2, true},  // 66
    {"Piccolo", 2, true},  // 67
    {"Pan Flute", 2, false},  // 68
    {"Shakuhachi", 2, true},  // 69
    {"Shakuhachi Attack", 1, true},  // 70
    {"Bottle", 2, true},  // 71
    {"Recorder", 2, true},  // 72
    {"Ocarina", 2, true},  // 73
    {"Clarinet", 2, true},  // 74
    {"DoubleReed", 2, true},  // 75
    {"Oboe", 2, true},  // 76
    {"English Horn", 2, true},  // 77
    {"Bassoon", 2, true},  // 78
    {"Baritone Sax-K8", 2, true},  // 79
    {"Baritone Sax", 2, true},  // 80
    {"Tenor Sax-Y4", 1, true},  // 81
    {"Tenor Sax", 2, true},  // 82
    {"Alto Sax-48/H", 2, true},  // 83
    {"Alto Sax", 2, true},  // 84
    {"Soprano Sax", 2, true},  // 85
    {"Musette", 2, true},  // 86
    {"Accordion", 2, true},  // 87
    {"Harmonica", 2, true},  // 88
    {"Bagpipe", 1, true},  // 89
    {"French Horn-K8", 2, true},  // 90
    {"French Horn Ensemble", 2, true},  // 91
    {"Flugelhorn", 2, true},  // 92
    {"Tuba", 2, true},  // 93
    {"Trombone-Soft", 2, true},  // 94
    {"Trombone-Bright", 2, true},  // 95
    {"Trumpet", 2, true},  // 96
    {"Trumpet-Muted", 3, true},  // 97
    {"Brass Ensemble 1", 2, true},  // 98
    {"Brass Ensemble 2", 2, true},  // 99
    {"Brass Ensemble 3 Sharp", 2, true},  // 100
    {"Voice-Choir", 1, true},  // 101
    {"Voice-Choir Remap 1", 1, true},  // 102
    {"Voice-Choir Remap 2", 1, true},  // 103
    {"Voice-Pop Ooh", 1, true},  // 104
    {"Voice-Pop Ah", 1, true},  // 105
    {"Voice-Pop Ah Remap 1", 1, true},  // 106
    {"Voice-Pop Ah Remap 2", 1, true},  // 107
    {"Voice-Doo", 2, true},  // 108
    {"Voice Wave 1", 1, false},  // 109
    {"Voice Wave 2", 1, false},  // 110
    {"Strings Ensemble", 2, true},  // 111
    {"Pizzicato Ensemble", 2, true},  // 112
    {"Violin", 2, true},  // 113
    {"Viola", 2, true},  // 114
    {"Cello&Contrabass", 2, true},  // 115
    {"String Quartet 1", 2, true},  // 116
    {"String Quartet 2 Vib", 2, true},  // 117
    {"Pizzicato", 2, true},  // 118
    {"A.Guitar-Nylon", 2, true},  // 119
    {"A.Guitar-Steel Finger", 2, true},  // 120
    {"A.Guitar-Steel Pick", 2, true},  // 121
    {"A.Guitar-Harmonics", 2, true},  // 122
    {"E.Guitar Clean 1 Stra", 2, true},  // 123
    {"E.Guitar Clean 2 Stra", 2, true},  // 124
    {"E.Guitar Clean 3 Tele", 2, true},  // 125
    {"E.Guitar Clean Mute 1", 2, true},  // 126
    {"E.Guitar Clean Mute 2", 2, true},  // 127
    {"E.Guitar Funky 1 Stra", 2, true},  // 128
    {"E.Guitar Funky 2 Stra", 2, true},  // 129
    {"E.Guitar Jazz", 2, true},  // 130
    {"Pedal Steel Guitar", 2, true},  // 131
    {"E.Guitar Harmonics", 2, true},  // 132
    {"E.Guitar Over Drive", 2, true},  // 133
    {"E.Guitar Distortion 1", 2, true},  // 134
    {"E.Guitar Distortion 2", 2, true},  // 135
    {"E.Guitar Dist.Harmonics", 2, true},  // 136
    {"E.Guitar Dist.Mute", 2, true},  // 137
    {"E.Guitar Power Chord", 2, true},  // 138
    {"Acoustic Bass 1", 2, true},  // 139
    {"Acoustic Bass 2", 2, true},  // 140
    {"E.Bass Finger 1", 2, true},  // 141
    {"E.Bass Finger 2", 2, true},  // 142
    {"E.Bass Finger 3 Clear", 2, true},  // 143
    {"E.Bass Pick 1 Y4", 2, true},  // 144
    {"E.Bass Pick 2 Hard", 2, true},  // 145
    {"E.Bass Pick 3", 2, true},  // 146
    {"E.Bass Slap Thumb 1", 2, true},  // 147
    {"E.Bass Slap Thumb 2", 2, true},  // 148
    {"E.Bass Slap Thumb 3", 2, true},  // 149
    {"E.Bass Slap Pull 1", 2, true},  // 150
    {"E.Bass Slap Pull 2", 2, true},  // 151
    {"E.Bass Slap Mute", 2, true},  // 152
    {"E.Bass Slap-Y4", 2, true},  // 153
    {"Fretless Bass 1", 2, true},  // 154
    {"Fretless Bass 2-Y4", 2, true},  // 155
    {"Sitar", 2, true},  // 156
    {"Sitar&Tambura", 2, true},  // 157
    {"Santur", 1, true},  // 158
    {"Mandolin", 2, true},  // 159
    {"Banjo", 2, true},  // 160
    {"Shamisen", 2, true},  // 161
    {"Koto", 2, true},  // 162
    {"Harp", 2, true},  // 163
    {"Harp Glissando", 1, true},  // 164
    {"Syn Bass-Sine Pop", 2, true},  // 165
    {"Syn Bass-Reso 1", 2, true},  // 166
    {"Syn Bass-Reso 2", 2, true},  // 167
    {"Syn Bass-Dirty", 2, true},  // 168
    {"Syn Bass-XQM 1", 2, true},  // 169
    {"Syn Bass-XQM 2", 2, true},  // 170
    {"Syn Bass-Acid", 2, true},  // 171
    {"Syn Bass-RBSaw", 2, true},  // 172
    {"Syn Bass-RBSqr", 2, true},  // 173
    {"Sync", 2, true},  // 174
    {"ChromRes", 2, false},  // 175
    {"Syn-Pop", 2, true},  // 176
    {"Detuned-Super 1", 1, true},  // 177
    {"Detuned-Super 2", 1, true},  // 178
    {"Detuned-PWM", 1, true},  // 179
    {"Detuned-A2600", 1, true},  // 180
    {"Analog Strings 1", 1, true},  // 181
    {"Analog Strings 2", 1, true},  // 182
    {"White Pad", 1, true},  // 183
    {"Glass Tam", 1, false},  // 184
    {"Syn-Air Tam", 1, true},  // 185
    {"Syn-Ghostly", 1, true},  // 186
    {"Syn-Air Pad", 1, true},  // 187
    {"Syn-Air Vortex", 1, true},  // 188
    {"Syn-FX01Z", 1, false},  // 189
    {"Syn-Palawan", 1, true},  // 190
    {"Wave Sweep A", 2, true},  // 191
    {"Wave Sweep B", 1, true},  // 192
    {"Wave Sweep C", 1, true},  // 193
    {"Syn-Clicker", 0, true},  // 194
    {"Xylo-Spectrum", 0, true},  // 195
    {"Cricket Spectrum", 2, true},  // 196
    {"Syn-FX02Z", 0, true},  // 197
    {"Pole", 2, true},  // 198
    {"Gamelan Wave", 2, true},  // 199
    {"Syn-FX07Z", 1, true},  // 200
    {"Swish Terra", 1, true},  // 201
    {"Noise", 1, false},  // 202
    {"Noise Spectrum 1", 1, true},  // 203
    {"Noise Spectrum 2", 1, true},  // 204
    {"Saw", 0, false},  // 205
    {"Saw-MG3", 0, false},  // 206
    {"Saw-Chroma", 0, false},  // 207
    {"Pulse-02%", 0, false},  // 208
    {"Pulse-05%", 0, false},  // 209
    {"Pulse-08%", 0, false},  // 210
    {"Pulse-16%", 0, false},  // 211
    {"Pulse-33%", 0, false},  // 212
    {"Pulse-40%", 0, false},  // 213
    {"Square", 0, false},  // 214
    {"Square-mMG", 0, false},  // 215
    {"Square-JP", 0, false},  // 216
    {"Triangle-MG3", 0, false},  // 217
    {"Ramp", 0, false},  // 218
    {"Ramp-mMG", 0, false},  // 219
    {"Sine", 0, false},  // 220
    {"Sine-JP", 0, false},  // 221
    {"Saw-Sine", 0, false},  // 222
    {"PXWF-Syn Sine 1", 0, false},  // 223
    {"PXWF-Syn Sine 2", 0, false},  // 224
    {"PXWF-E.P.1", 0, false},  // 225
    {"PXWF-E.P.2", 0, false},  // 226
    {"PXWF-E.P.3", 0, false},  // 227
    {"PXWF-E.P.4", 0, false},  // 228
    {"PXWF-E.P.5", 0, false},  // 229
    {"PXWF-Organ 1", 0, false},  // 230
    {"PXWF-Organ 2", 0, false},  // 231
    {"PXWF-Organ 3", 0, false},  // 232
    {"PXWF-Organ 4", 0, false},  // 233
    {"PXWF-Organ 5", 0, false},  // 234
    {"PXWF-Accordion", 0, false},  // 235
    {"PXWF-Guitar 1", 0, false},  // 236
    {"PXWF-Guitar 2", 0, false},  // 237
    {"PXWF-Bell 1", 0, false},  // 238
    {"PXWF-Bell 2", 0, false},  // 239
    {"PXWF-Bell 3", 0, false},  // 240
    {"PXWF-Bell 4", 0, false},  // 241
    {"PXWF-Clav 1", 0, false},  // 242
    {"PXWF-Clav 2", 0, false},  // 243
    {"PXWF-Clav 3", 0, false},  // 244
    {"PXWF-Digi 1", 0, false},  // 245
    {"PXWF-Digi 2", 0, false},  // 246
    {"PXWF-Digi 3", 0, false},  // 247
    {"PXWF-Wire 1", 0, false},  // 248
    {"PXWF-Wire 2", 1, false},  // 249
    {"PXWF-Sync 1", 0, false},  // 250
    {"PXWF-Sync 2", 0, false},  // 251
    {"PXWF-Sync 3", 0, false},  // 252
    {"Orchestra Hit", 1, true},  // 253
    {"Pizz Hit", 1, true},  // 254
    {"Band Hit", 1, false},  // 255
    {"Impact Hit L", 1, true},  // 256
    {"Impact Hit R", 1, true},  // 257
    {"Philly Hit", 1, true},  // 258
    {"Brass Fall", 1, true},  // 259
    {"Organ Hit", 2, true},  // 260
    {"Guitar Hit 1 Funky", 1, true},  // 261
    {"Guitar Hit 2 Pop", 1, true},  // 262
    {"Guitar Hit 3 Reggae", 1, true},  // 263
    {"Tam-Wah Guitar", 0, true},  // 264
    {"E.Gtr.O.Drive Fret Noise", 1, false},  // 265
    {"E.Guitar Cut Noise 1", 1, true},  // 266
    {"E.Guitar Cut Noise 2", 1, true},  // 267
    {"String Slap", 1, false},  // 268
    {"Voice Set", 1, true},  // 269
    {"Voice *Do it*", 1, true},  // 270
    {"Voice *Do it* RPT", 0, true},  // 271
    {"Cyber Drum", 1, true},  // 272
    {"Cyber Drum RPT", 0, true},  // 273
    {"Industry", 1, true},  // 274
    {"Industry RPT", 0, true},  // 275
    {"SD-Metal Striker", 1, true},  // 276
    {"SD-Metal Striker RPT", 0, true},  // 277
    {"SD-Air Explosion", 1, true},  // 278
    {"Metal Hit 4", 1, true},  // 279
    {"Metal Hit 4 RPT", 0, true},  // 280
    {"Industry-66", 2, true},  // 281
    {"Industry-66 RPT", 0, true},  // 282
    {"Industry-21", 1, true},  // 283
    {"BD-Cannon", 1, true},  // 284
    {"Zap 1", 1, false},  // 285
    {"Zap 2", 2, false},  // 286
    {"Scratch Hi", 1, true},  // 287
    {"DJ-Old Record", 2, true},  // 288
    {"Stadium", 1, true},  // 289
    {"Applause", 1, true},  // 290
    {"Birds", 1, true},  // 291
    {"Bird", 1, true},  // 292
    {"Crickets 1", 0, true},  // 293
    {"Crickets 2", 0, true},  // 294
    {"Church Bell", 1, false},  // 295
    {"Church Bell REV", 0, false},  // 296
    {"Telephone Ring", 2, true},  // 297
    {"Thunder", 1, true},  // 298
    {"Stream", 1, true},  // 299
    {"Bubble", 1, false},  // 300
    {"Bubble REV", 0, false},  // 301
    {"Dog", 1, true},  // 302
    {"Gallop", 1, true},  // 303
    {"Laughing", 2, true},  // 304
    {"Scream", 1, true},  // 305
    {"Punch", 1, true},  // 306
    {"Heart Beat", 1, true},  // 307
    {"Footstep 1", 1, true},  // 308
    {"Footstep 2", 1, true},  // 309
    {"Door Creak", 1, true},  // 310
    {"Door Slam", 1, true},  // 311
    {"Car Engine", 2, true},  // 312
    {"Car Stop", 1, false},  // 313
    {"Car Pass", 1, false},  // 314
    {"Car Crash", 1, true},  // 315
    {"Train", 1, true},  // 316
    {"Helicopter", 1, false},  // 317
    {"Helicopter REV", 0, false},  // 318
    {"Gun Shot", 1, false},  // 319
    {"Machine Gun", 1, false},  // 320
    {"Machine Gun REV", 0, false},  // 321
    {"Laser Gun", 1, true},  // 322
    {"Explosion", 1, false},  // 323
    {"Wind", 2, true},  // 324
    {"Crash Cymbal 1", 2, true},  // 325
    {"Crash Cymbal 2", 2, true},  // 326
    {"Cymbal Reverse", 1, true},  // 327
    {"Orchestra Cymbal", 2, true},  // 328
    {"Ride-Jazz", 2, true},  // 329
    {"Ride-Edge 1", 2, true},  // 330
    {"Ride-Edge 2", 2, true},  // 331
    {"Hi-Hat-Closed", 1, true},  // 332
    {"Dance Hi-Hat Open", 2, true},  // 333
    {"Dance Crash Symbal", 2, true},  // 334
    {"Dance Tom", 1, true},  // 335
    {"Dance Perc-Cowbell", 2, true},  // 336
    {"Dance Perc-Conga", 2, true},  // 337
    {"Tom", 2, true},  // 338
    {"Tom-Brush", 1, true},  // 339
    {"Tom-Processed", 1, true},  // 340
    {"Real E.Tom", 1, true},  // 341
    {"Flexatone", 2, true},  // 342
    {"Tambourine", 1, true},  // 343
    {"Tambourine RPT", 0, true},  // 344
    {"Agogo Bell", 2, true},  // 345
    {"Cowbell", 1, false},  // 346
    {"Marc Tree", 2, true},  // 347
    {"Bell Tree", 2, true},  // 348
    {"Rainstick", 2, true},  // 349
    {"Temple Blocks", 1, true},  // 350
    {"Wood Block", 1, false},  // 351
    {"Click", 1, false},  // 352
    {"Castanet", 1, true},  // 353
    {"Taiko", 1, true},  // 354
    {"Orchestra BD", 2, true},  // 355
    {"Timpani", 2, false},  // 356
    {"Djembe-Open", 2, true},  // 357
    {"Djembe-Mute", 1, true},  // 358
    {"Chinese Gong", 2, true},  // 359
};

// Numbers start again at 0 here, so a number means nothing without knowing which table it belongs
// to: 32 is "BD-Cannon" in this one and "E.Organ-Jazz 1TR" among the multisamples. Stereo
// recordings take two neighbouring rows, -L directly before -R, with equal offset counts and
// flags. The left row is not always even: 0 and 1 are a pair, and so are 57 and 58. Keep both rows
// together and in this order when editing. Spelling matters as well, since "GunShot" (441) is
// compressed and "Gun Shot" (451) is not. The escaped quotes in 409 to 412 are part of the names.
const SRomSample SAMPLENAMES_DS_Z52407[kRomDrumSampleCount] = {
    {"BD-amb 1 mf -L", 1, true},  // 0
    {"BD-amb 1 mf -R", 1, true},  // 1
    {"BD-amb 1 f -L", 1, true},  // 2
    {"BD-amb 1 f -R", 1, true},  // 3
    {"BD-amb 2 mf -L", 1, true},  // 4
    {"BD-amb 2 mf -R", 1, true},  // 5
    {"BD-amb 2 f -L", 1, true},  // 6
    {"BD-amb 2 f -R", 1, true},  // 7
    {"BD-Dry 1", 1, true},  // 8
    {"BD-Dry 2", 1, true},  // 9
    {"BD-Dry 3", 1, true},  // 10
    {"BD-Dry 4", 1, true},  // 11
    {"BD-Dry 5", 1, true},  // 12
    {"BD-Dry 6", 1, true},  // 13
    {"BD-Soft", 1, true},  // 14
    {"BD-Soft Room", 1, true},  // 15
    {"BD-Jazz 1", 1, true},  // 16
    {"BD-Jazz 2", 1, true},  // 17
    {"BD-Pillow", 1, true},  // 18
    {"BD-Woofer", 1, true},  // 19
    {"BD-Mondo Kill", 1, true},  // 20
    {"BD-Terminator", 1, true},  // 21
    {"BD-Tubby", 1, true},  // 22
    {"BD-Gated", 1, true},  // 23
    {"BD-Tight", 1, true},  // 24
    {"BD-Ambi", 1, true},  // 25
    {"BD-Ambi Crackle", 1, true},  // 26
    {"BD-Ambi Soft", 1, true},  // 27
    {"BD-Dance Soft", 1, true},  // 28
    {"BD-AmbiRocker", 1, true},  // 29
    {"BD-Chili", 1, true},  // 30
    {"BD-PhatJaz", 1, true},  // 31
    {"BD-Cannon", 1, true},  // 32
    {"BD-Klanger", 1, true},  // 33
    {"BD-Squash", 1, true},  // 34
    {"BD-Dance 01", 1, true},  // 35
    {"BD-Dance 02", 1, true},  // 36
    {"BD-Dance 03", 1, true},  // 37
    {"BD-Dance 04", 1, true},  // 38
    {"BD-Dance 05 (Rap)", 2, true},  // 39
    {"BD-Dance 06 (R&B)", 2, true},  // 40
    {"BD-Dance 07", 1, true},  // 41
    {"BD-Dance 08", 1, true},  // 42
    {"BD-Dance 09", 1, true},  // 43
    {"BD-Dance 10", 1, true},  // 44
    {"BD-Dance 11", 1, true},  // 45
    {"BD-Dance 12", 1, true},  // 46
    {"BD-Dance 13", 1, true},  // 47
    {"BD-Dance 14", 1, true},  // 48
    {"BD-Hip 1", 1, true},  // 49
    {"BD-Hip 2", 1, true},  // 50
    {"BD-Hip 3", 1, true},  // 51
    {"BD-Hip 4", 1, true},  // 52
    {"BD-Dark", 1, true},  // 53
    {"BD-Pop", 1, true},  // 54
    {"BD-Ringy", 1, true},  // 55
    {"BD-Jungle", 1, true},  // 56
    {"SD-dry 1 p -L", 1, true},  // 57
    {"SD-dry 1 p -R", 1, true},  // 58
    {"SD-dry 1 mp -L", 1, true},  // 59
    {"SD-dry 1 mp -R", 1, true},  // 60
    {"SD-dry 1 mf -L", 1, true},  // 61
    {"SD-dry 1 mf -R", 1, true},  // 62
    {"SD-dry 1 f -L", 1, true},  // 63
    {"SD-dry 1 f -R", 1, true},  // 64
    {"SD-dry 1 ff -L", 1, true},  // 65
    {"SD-dry 1 ff -R", 1, true},  // 66
    {"SD-dry 1 fff -L", 1, true},  // 67
    {"SD-dry 1 fff -R", 1, true},  // 68
    {"SD-Dry 2", 1, true},  // 69
    {"SD-Dry 3", 1, true},  // 70
    {"SD-Dry 4", 1, true},  // 71
    {"SD-Normal", 1, true},  // 72
    {"SD-GhostSet roll", 1, true},  // 73
    {"SD-GhostSet f", 1, true},  // 74
    {"SD-GhostSet p1", 1, true},  // 75
    {"SD-GhostSet p2", 1, true},  // 76
    {"SD-Full Room", 1, true},  // 77
    {"SD-Off Center", 1, true},  // 78
    {"SD-Jazz Ring", 1, true},  // 79
    {"SD-Amb.Piccolo 1", 1, true},  // 80
    {"SD-Amb.Piccolo 2", 1, true},  // 81
    {"SD-Paper", 1, true},  // 82
    {"SD-Classic Room", 1, true},  // 83
    {"SD-Brush Hit", 1, true},  // 84
    {"SD-Brush Tap 1", 1, true},  // 85
    {"SD-Brush Tap 2", 1, true},  // 86
    {"SD-Brush Swirl", 1, true},  // 87
    {"SD-Atomic", 1, true},  // 88
    {"SD-Big Rock", 1, true},  // 89
    {"SD-Yowie", 1, true},  // 90
    {"SD-Processed 1", 1, true},  // 91
    {"SD-Processed 2", 1, true},  // 92
    {"SD-Cracker Room", 1, true},  // 93
    {"SD-Sidestick mf -L", 1, true},  // 94
    {"SD-Sidestick mf -R", 1, true},  // 95
    {"Sidestick-Dry", 1, true},  // 96
    {"Sidestick-Ambi", 1, true},  // 97
    {"SD-Ambi House", 1, true},  // 98
    {"SD-Dance 1", 1, true},  // 99
    {"SD-Rap 1", 1, true},  // 100
    {"SD-Rap 2", 1, true},  // 101
    {"SD-Noise", 1, true},  // 102
    {"SD-Sizzle", 1, true},  // 103
    {"SD-Reverse", 1, true},  // 104
    {"SD-Hip 1", 1, true},  // 105
    {"SD-Hip 2", 1, true},  // 106
    {"SD-Hip 3", 1, true},  // 107
    {"SD-Hip 4", 1, true},  // 108
    {"SD-Hip 5", 1, true},  // 109
    {"SD-Hip 6", 1, true},  // 110
    {"SD-Ringy", 1, true},  // 111
    {"SD-Tiny", 1, true},  // 112
    {"SD-Vintage 1", 1, true},  // 113
    {"SD-Vintage 2", 1, true},  // 114
    {"SD-Vintage 3", 1, true},  // 115
    {"SD-Vintage 4", 1, true},  // 116
    {"SD-Vintage 5", 1, true},  // 117
    {"SD-Vintage 6", 1, true},  // 118
    {"SD-AmbiCrackle 1", 1, true},  // 119
    {"SD-AmbiCrackle 2", 1, true},  // 120
    {"SD-AmbiCrackle 3", 1, true},  // 121
    {"SD-AmbiHop", 1, true},  // 122
    {"SD-Brasser", 1, true},  // 123
    {"SD-Chili", 1, true},  // 124
    {"SD-Klanger", 1, true},  // 125
    {"SD-Jungle", 2, true},  // 126
    {"SD-Whopper", 1, true},  // 127
    {"SD-Dry Present", 1, true},  // 128
    {"SD-Ambi Pop", 1, true},  // 129
    {"SD-Ambi Hit 1", 1, true},  // 130
    {"SD-Ambi Hit 2", 1, true},  // 131
    {"SD-Ambi Hit 3", 1, true},  // 132
    {"SD-Dance 2", 1, true},  // 133
    {"SD-Dance 3 (New)", 1, true},  // 134
    {"SD-Dance 4 (Old)", 1, true},  // 135
    {"SD-Dance 5", 1, true},  // 136
    {"SD-Dance 6", 1, true},  // 137
    {"SD-Dance 7", 1, true},  // 138
    {"SD-Dance 8", 1, true},  // 139
    {"Rimshot-Dance 1", 1, true},  // 140
    {"Rimshot-Dance 2", 1, true},  // 141
    {"Tom 1-Floor mf -L", 1, true},  // 142
    {"Tom 1-Floor mf -R", 1, true},  // 143
    {"Tom 1-Lo  f -L", 1, true},  // 144
    {"Tom 1-Lo  f -R", 1, true},  // 145
    {"Tom 1-MidLo mf -L", 1, true},  // 146
    {"Tom 1-MidLo mf -R", 1, true},  // 147
    {"Tom 1-MidLo  f -L", 1, true},  // 148
    {"Tom 1-MidLo  f -R", 1, true},  // 149
    {"Tom 1-MidHi mf -L", 1, true},  // 150
    {"Tom 1-MidHi mf -R", 1, true},  // 151
    {"Tom 1-MidHi  f -L", 1, true},  // 152
    {"Tom 1-MidHi  f -R", 1, true},  // 153
    {"Tom 1-Hi mp -L", 1, true},  // 154
    {"Tom 1-Hi mp -R", 1, true},  // 155
    {"Tom 1-Hi mf -L", 1, true},  // 156
    {"Tom 1-Hi mf -R", 1, true},  // 157
    {"Tom 2-Floor", 2, true},  // 158
    {"Tom 2-Lo", 2, true},  // 159
    {"Tom 2-Hi", 2, true},  // 160
    {"Tom 3-Floor", 2, true},  // 161
    {"Tom 3-Lo", 2, true},  // 162
    {"Tom 3-Hi", 2, true},  // 163
    {"Tom 4-Floor", 2, true},  // 164
    {"Tom 4-Lo", 2, true},  // 165
    {"Tom 4-Hi", 2, true},  // 166
    {"Tom-Processed", 1, true},  // 167
    {"Tom-Jazz Floor", 1, true},  // 168
    {"Tom-Jazz Hi", 1, true},  // 169
    {"Tom-Jazz Hi Rim", 1, true},  // 170
    {"Tom-Brush Floor", 1, true},  // 171
    {"Tom-Brush Hi", 1, true},  // 172
    {"Tom-Dirty Funk", 1, true},  // 173
    {"Tom-Old R&B", 1, true},  // 174
    {"Tom-XQM", 1, true},  // 175
    {"Tom-Synth", 1, true},  // 176
    {"Tom-Dance", 1, true},  // 177
    {"Hi-Hat 1-Closed mf", 1, true},  // 178
    {"Hi-Hat 1-Closed ff", 1, true},  // 179
    {"Hi-Hat 1-Pedal mf", 1, true},  // 180
    {"Hi-Hat 1-Pedal ff", 1, true},  // 181
    {"Hi-Hat 1-Open mf", 1, true},  // 182
    {"Hi-Hat 1-Open ff", 1, true},  // 183
    {"Hi-Hat 2-Closed 1", 1, true},  // 184
    {"Hi-Hat 2-Closed 2", 1, true},  // 185
    {"Hi-Hat 2-Pedal", 1, true},  // 186
    {"Hi-Hat 2-Pedal Open", 2, true},  // 187
    {"Hi-Hat 2-Open 1", 2, true},  // 188
    {"Hi-Hat 2-Open 2", 1, true},  // 189
    {"Hi-Hat 2-Sizzle", 2, true},  // 190
    {"Hi-Hat 3-Closed 1", 1, true},  // 191
    {"Hi-Hat 3-Closed 2", 1, true},  // 192
    {"Hi-Hat 3-Pedal", 1, true},  // 193
    {"Hi-Hat 3-Pedal Open", 2, true},  // 194
    {"Hi-Hat 3-Open 1", 2, true},  // 195
    {"Hi-Hat 3-Open 2", 1, true},  // 196
    {"Hi-Hat 3-Sizzle", 2, true},  // 197
    {"Hi-Hat-Chili", 1, true},  // 198
    {"Hi-Hat-Crisp Closed 1", 1, true},  // 199
    {"Hi-Hat-Crisp Closed 2", 1, true},  // 200
    {"Hi-Hat-Crisp Open", 1, true},  // 201
    {"Hi-Hat-Grange", 1, true},  // 202
    {"Hi-Hat-Vintage 1", 1, true},  // 203
    {"Hi-Hat-Vintage 2", 1, true},  // 204
    {"Hi-Hat-Tight 1", 1, true},  // 205
    {"Hi-Hat-Tight 2", 1, true},  // 206
    {"Hi-Hat-Old Closed 1", 1, true},  // 207
    {"Hi-Hat-Old Closed 2", 1, true},  // 208
    {"Hi-Hat-Old Closed 3", 1, true},  // 209
    {"Hi-Hat-Old Open", 1, true},  // 210
    {"Hi-Hat-Hip 1", 1, true},  // 211
    {"Hi-Hat-Hip 2", 1, true},  // 212
    {"Hi-Hat-Amb Crackle", 1, true},  // 213
    {"Hi-Hat-Ambi", 1, true},  // 214
    {"Hi-Hat-Clangy Open", 2, true},  // 215
    {"Hi-Hat-Whispy", 2, true},  // 216
    {"Hi-Hat-Alpo Closed", 1, true},  // 217
    {"Hi-Hat Dance 1 Closed", 1, true},  // 218
    {"Hi-Hat Dance 1 Open", 1, true},  // 219
    {"Hi-Hat Dance 2 Closed", 1, true},  // 220
    {"Hi-Hat Dance 2 Open", 1, true},  // 221
    {"Hi-Hat Dance 3 Closed", 1, true},  // 222
    {"Hi-Hat Dance 3 Open", 2, true},  // 223
    {"Hi-Hat Dance 4 Closed", 1, true},  // 224
    {"Hi-Hat Dance 4 Open", 1, true},  // 225
    {"Hi-Hat Dance 5 Closed", 1, true},  // 226
    {"Hi-Hat Dance 5 Open", 1, true},  // 227
    {"Crash Cymbal 1 mf -L", 1, true},  // 228
    {"Crash Cymbal 1 mf -R", 1, true},  // 229
    {"Crash Cymbal 2", 2, true},  // 230
    {"Crash Cymbal 3", 2, true},  // 231
    {"Crash Cymbal 4", 2, true},  // 232
    {"Crash-Dance 1", 1, true},  // 233
    {"Crash-Dance 2 HJX2", 2, true},  // 234
    {"Crash-Dance 3", 2, true},  // 235
    {"Crash-Jungle", 0, true},  // 236
    {"Ride Cymbal 1 -L", 1, true},  // 237
    {"Ride Cymbal 1 -R", 1, true},  // 238
    {"Ride Cymbal 2 -L", 1, true},  // 239
    {"Ride Cymbal 2 -R", 1, true},  // 240
    {"Ride Cymbal 4 Edge", 2, true},  // 241
    {"Ride Cymbal 5 Edge", 2, true},  // 242
    {"Ride Cymbal-Jazz", 2, true},  // 243
    {"Ride Cymbal Cup 1 -L", 1, true},  // 244
    {"Ride Cymbal Cup 1 -R", 1, true},  // 245
    {"Ride Cymbal Cup 2", 2, true},  // 246
    {"Ride-Dance 1", 1, true},  // 247
    {"Ride-Dance 2 HJX2", 1, true},  // 248
    {"China Cymbal", 2, true},  // 249
    {"Splash Cymbal", 1, true},  // 250
    {"Cymbal Reverse", 1, true},  // 251
    {"Orchestral BD", 2, true},  // 252
    {"Orchestral SD", 1, true},  // 253
    {"Orch.SD Roll 1", 1, true},  // 254
    {"Orch.SD Roll 2", 1, true},  // 255
    {"Orch Cymbal-Closed", 1, true},  // 256
    {"Orch Cymbal-Open", 2, true},  // 257
    {"Timpani", 2, false},  // 258
    {"Hand Claps 1 -L", 1, true},  // 259
    {"Hand Claps 1 -R", 1, true},  // 260
    {"Hand Claps 2", 1, true},  // 261
    {"Hand Claps 3 Hip", 1, true},  // 262
    {"Hand Claps 4 Happy", 1, true},  // 263
    {"Finger Snap", 1, true},  // 264
    {"Drumstick Hit", 1, true},  // 265
    {"Conga Lo-Open", 2, true},  // 266
    {"Conga Lo-MtSlap", 1, true},  // 267
    {"Conga Lo-Slap", 1, true},  // 268
    {"Conga Hi-Open", 2, true},  // 269
    {"Conga Hi-Mute", 1, true},  // 270
    {"Conga Hi-MtSlap", 1, true},  // 271
    {"Conga Hi-Slap 1", 1, true},  // 272
    {"Conga Hi-Slap 2", 1, true},  // 273
    {"Conga-Heel", 1, true},  // 274
    {"Conga-Toe", 1, true},  // 275
    {"Bongo Lo-Open", 1, true},  // 276
    {"Bongo Lo-Slap", 1, true},  // 277
    {"Bongo Lo-Stick", 1, true},  // 278
    {"Bongo Hi-Open", 1, true},  // 279
    {"Bongo Hi-Slap", 1, true},  // 280
    {"Bongo Hi-Stick 1", 1, true},  // 281
    {"Bongo Hi-Stick 2", 1, true},  // 282
    {"Djembe-Open", 2, true},  // 283
    {"Djembe-Mute", 1, true},  // 284
    {"Djembe-Slap", 1, true},  // 285
    {"Castanet-Single", 1, true},  // 286
    {"Castanet-Dble 1", 1, true},  // 287
    {"Castanet-Dble 2", 1, true},  // 288
    {"Guiro-Long", 1, true},  // 289
    {"Guiro-Short", 1, true},  // 290
    {"Guiro-Tap", 1, true},  // 291
    {"Maracas-Push", 1, true},  // 292
    {"Maracas-Pull", 1, true},  // 293
    {"Baya-Open", 2, true},  // 294
    {"Baya-Ghe", 1, true},  // 295
    {"Baya-Mute 1", 1, true},  // 296
    {"Baya-Mute 2", 1, true},  // 297
    {"Baya-Mute 3", 1, true},  // 298
    {"Baya-Mute 4", 1, true},  // 299
    {"Baya-Mute 5", 1, true},  // 300
    {"Tabla-Na", 2, true},  // 301
    {"Tabla-Open", 2, true},  // 302
    {"Tabla-Tin", 1, true},  // 303
    {"Tabla-Mute 1", 1, true},  // 304
    {"Tabla-Mute 2", 1, true},  // 305
    {"Tabla-Mute 3", 1, true},  // 306
    {"Tabla-Mute 4", 1, true},  // 307
    {"Taiko-Open", 1, true},  // 308
    {"Taiko-Rim", 1, true},  // 309
    {"Tsuzumi", 1, true},  // 310
    {"Vibraslap", 2, true},  // 311
    {"Claves", 1, true},  // 312
    {"Woodblock 1", 1, true},  // 313
    {"Woodblock 2", 1, true},  // 314
    {"Timbale Lo-Open", 1, true},  // 315
    {"Timbale Lo-Mute", 1, true},  // 316
    {"Timbale Lo-Rim", 1, true},  // 317
    {"Timbale Hi-Edge", 1, true},  // 318
    {"Timbale Hi-Rim 1", 1, true},  // 319
    {"Timbale Hi-Rim 2", 1, true},  // 320
    {"Timbale-Paila", 1, true},  // 321
    {"Tambourine-Push", 1, true},  // 322
    {"Tambourine-Pull", 1, true},  // 323
    {"Tambourine-Acc.1", 1, true},  // 324
    {"Tambourine-Acc.2", 1, true},  // 325
    {"Triangle-Open", 1, true},  // 326
    {"Triangle-Mute", 1, true},  // 327
    {"Triangle-Roll", 1, true},  // 328
    {"Cuica-Hi", 1, true},  // 329
    {"Cuica-Lo", 1, true},  // 330
    {"Shaker 1", 1, true},  // 331
    {"Shaker 2", 1, true},  // 332
    {"Cabasa-Up", 1, true},  // 333
    {"Cabasa-Down", 1, true},  // 334
    {"Cabasa-Tap", 1, true},  // 335
    {"Caxixi-Hard", 1, true},  // 336
    {"Caxixi-Soft", 1, true},  // 337
    {"Agogo Bell", 2, true},  // 338
    {"Cowbell 1", 1, true},  // 339
    {"Cowbell 2", 1, false},  // 340
    {"Chacha Bell", 1, true},  // 341
    {"Mambo Bell", 1, true},  // 342
    {"Sleigh Bell", 1, true},  // 343
    {"Rap Sleigh bell", 1, true},  // 344
    {"Finger Cymbal", 2, true},  // 345
    {"Marc Tree", 2, true},  // 346
    {"Marc Tree LP", 0, true},  // 347
    {"Bell Tree", 2, true},  // 348
    {"Flexatone", 3, true},  // 349
    {"Samba Whistle", 1, true},  // 350
    {"Chinese Gong", 2, true},  // 351
    {"Dance Claps 1", 1, true},  // 352
    {"Dance Claps 2", 2, true},  // 353
    {"Dance Claps 3", 1, true},  // 354
    {"Vocal SD", 1, true},  // 355
    {"Vocal Cowbell", 1, true},  // 356
    {"Vocal Woodblock", 1, false},  // 357
    {"Dance Perc 1 Hip", 1, true},  // 358
    {"Dance Perc 2a", 1, true},  // 359
    {"Dance Perc 2b", 1, true},  // 360
    {"Dance Perc 3 House", 1, true},  // 361
    {"Dance Perc 4 House", 1, true},  // 362
    {"Dance Perc 5 Conga", 2, true},  // 363
    {"Dance Perc 6 Clave", 1, true},  // 364
    {"Dance Perc 7 Cowbell", 2, true},  // 365
    {"Dance Perc 8 Maraca", 1, true},  // 366
    {"Zap 1", 1, false},  // 367
    {"Zap 2", 3, false},  // 368
    {"Zap 3", 1, true},  // 369
    {"DJ-Scratch 1", 1, true},  // 370
    {"DJ-Scratch 2", 1, true},  // 371
    {"DJ-Scratch 3a", 1, true},  // 372
    {"DJ-Scratch 3b", 1, true},  // 373
    {"DJ-Scratch 3c", 1, true},  // 374
    {"DJ-Scratch 4", 1, true},  // 375
    {"DJ-Hit Rub", 1, true},  // 376
    {"DJ-Vocal Rub 1", 1, true},  // 377
    {"DJ-Vocal Rub 2", 1, true},  // 378
    {"DJ-BD Rub", 1, true},  // 379
    {"DJ-SD Rub", 1, true},  // 380
    {"DJ-Record Stop", 1, true},  // 381
    {"DJ-Reverse", 1, true},  // 382
    {"DJ-Old Record", 2, true},  // 383
    {"Orchestra Hit", 1, true},  // 384
    {"Pizz Hit", 1, true},  // 385
    {"Band Hit", 1, true},  // 386
    {"ImpactHit", 1, true},  // 387
    {"Philly Hit", 1, true},  // 388
    {"Industry", 1, true},  // 389
    {"Cyber Drum", 1, true},  // 390
    {"SD-Metal Striker", 1, true},  // 391
    {"SD-Air Explosion", 1, true},  // 392
    {"Industry Loop 1", 1, true},  // 393
    {"Industry Loop 2", 2, true},  // 394
    {"Metal Hit", 1, true},  // 395
    {"Yea Solo", 1, true},  // 396
    {"Year solo", 1, true},  // 397
    {"Uhh Solo", 1, true},  // 398
    {"Hit It", 1, true},  // 399
    {"Uhhhh Solo", 1, true},  // 400
    {"CompuVoice-Beep", 1, true},  // 401
    {"CompuVoice-Noise", 1, true},  // 402
    {"CompuVoice-Chi", 1, true},  // 403
    {"CompuVoice-Test", 1, true},  // 404
    {"CompuVoice-Do it", 1, true},  // 405
    {"CompuVoice-When", 1, true},  // 406
    {"CompuVoice-Toi", 1, true},  // 407
    {"CompuVoice-Ti", 1, true},  // 408
    {"\"Four...\" Solo", 1, true},  // 409
    {"\"Three...\" Solo", 1, true},  // 410
    {"\"Two...\" Solo", 1, true},  // 411
    {"\"One...\" Solo", 1, true},  // 412
    {"PC Tam-Sis", 1, true},  // 413
    {"PC Tam-Dunc", 1, true},  // 414
    {"PC Tam-Cks", 1, true},  // 415
    {"PC Tam-For", 1, true},  // 416
    {"PC Tam-One", 1, true},  // 417
    {"PC Tam-If", 1, true},  // 418
    {"PC Tam-Zee", 1, true},  // 419
    {"PC Tam-Ae", 1, true},  // 420
    {"PC Tam-Pa", 1, true},  // 421
    {"PC Tam-Sh", 1, true},  // 422
    {"PC Tam-O", 1, true},  // 423
    {"PC Tam-Tu", 1, false},  // 424
    {"Stadium", 1, true},  // 425
    {"Applause", 1, true},  // 426
    {"Scream", 1, true},  // 427
    {"Laughing", 2, true},  // 428
    {"Footstep 1", 1, true},  // 429
    {"Footstep 2", 1, true},  // 430
    {"Click", 1, false},  // 431
    {"Bird 1", 1, true},  // 432
    {"Bird 2", 1, true},  // 433
    {"Dog", 1, true},  // 434
    {"Gallop", 1, true},  // 435
    {"Crickets 1", 0, true},  // 436
    {"Crickets 2", 0, true},  // 437
    {"Hart Beat", 1, true},  // 438
    {"Punch", 1, true},  // 439
    {"Tribe", 1, true},  // 440
    {"GunShot", 1, true},  // 441
    {"Rainstick", 1, true},  // 442
    {"Door Creak", 1, true},  // 443
    {"Door Slam", 1, true},  // 444
    {"Car Engine", 2, true},  // 445
    {"Car Stop", 1, false},  // 446
    {"Car Pass", 1, false},  // 447
    {"Car Crash", 1, true},  // 448
    {"Train", 1, true},  // 449
    {"Helicopter", 1, false},  // 450
    {"Gun Shot", 1, false},  // 451
    {"MachineGun", 1, false},  // 452
    {"Laser Gun", 1, true},  // 453
    {"Explosion", 1, false},  // 454
    {"Thunder", 1, true},  // 455
    {"Wind", 2, true},  // 456
    {"Stream", 1, true},  // 457
    {"Bubble", 1, false},  // 458
    {"Church Bell", 1, false},  // 459
    {"Telephone Ring", 2, true},  // 460
    {"Space Lore", 1, true},  // 461
    {"Swish Terra", 0, true},  // 462
    {"Xylophone Spectr", 0, false},  // 463
    {"Cricket Spectrum", 1, true},  // 464
    {"Air Vortex", 2, true},  // 465
    {"Noise-White", 1, false},  // 466
    {"Noise-XQM Mod", 1, true},  // 467
    {"Tubular", 2, false},  // 468
    {"Gamelan", 2, true},  // 469
    {"Tambura", 2, true},  // 470
    {"Harp-Glissando", 1, true},  // 471
    {"String Slap", 1, false},  // 472
    {"Power Chord", 2, true},  // 473
    {"E.Guitar Cut Noise 1", 1, true},  // 474
    {"E.Guitar Cut Noise 2", 1, true},  // 475
    {"E.Guitar Dist.FretNoise", 1, true},  // 476
    {"Dist.Slide 1", 1, true},  // 477
    {"Dist.Slide 2", 1, true},  // 478
    {"E.Guitar Pick 1", 1, true},  // 479
    {"E.Guitar Pick 2", 1, true},  // 480
    {"E.Guitar Pick 3", 1, true},  // 481
    {"Guitar Scratch", 1, true},  // 482
    {"Guitar Amp Noise", 2, true},  // 483
};

// One row for each -L/-R pair of the drum table, in the same order, with the suffix dropped and
// the pair's shared offset count and flag repeated. The position is the pair's rank, not a drum
// sample number: row 4 stands for drum samples 57 and 58, row 10 for 94 and 95, row 23 for 259 and
// 260. Cutting the suffix from a drum name does not always give the name here, because "Tom 1-Lo
// f -L" has two blanks where row 12 has one. A pair added to the drum table needs its row at the
// matching rank. The array is one longer than the count, and the extra last row has no name.
const SRomSample SAMPLENAMES_DS_Z52407_STEREO[kRomStereoSampleCount + 1] = {
    {"BD-amb 1 mf", 1, true},  // 0
    {"BD-amb 1 f", 1, true},  // 1
    {"BD-amb 2 mf", 1, true},  // 2
    {"BD-amb 2 f", 1, true},  // 3
    {"SD-dry 1 p", 1, true},  // 4
    {"SD-dry 1 mp", 1, true},  // 5
    {"SD-dry 1 mf", 1, true},  // 6
    {"SD-dry 1 f", 1, true},  // 7
    {"SD-dry 1 ff", 1, true},  // 8
    {"SD-dry 1 fff", 1, true},  // 9
    {"SD-Sidestick mf", 1, true},  // 10
    {"Tom 1-Floor mf", 1, true},  // 11
    {"Tom 1-Lo f", 1, true},  // 12
    {"Tom 1-MidLo mf", 1, true},  // 13
    {"Tom 1-MidLo f", 1, true},  // 14
    {"Tom 1-MidHi mf", 1, true},  // 15
    {"Tom 1-MidHi f", 1, true},  // 16
    {"Tom 1-Hi mp", 1, true},  // 17
    {"Tom 1-Hi mf", 1, true},  // 18
    {"Crash Cymbal 1 mf", 1, true},  // 19
    {"Ride Cymbal 1", 1, true},  // 20
    {"Ride Cymbal 2", 1, true},  // 21
    {"Ride Cymbal Cup 1", 1, true},  // 22
    {"Hand Claps 1", 1, true},  // 23
    {"", 1, true},  // 24
};
