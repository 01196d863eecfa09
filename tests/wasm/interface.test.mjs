// The JavaScript interface of the module: the input form's rules as a user meets them, the
// runs and their errors, files as bytes. The numbers themselves are the golden tests' and the
// side-by-side test's.

import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { projectBytes, sourceDir, zelk, zelkModule } from './support.mjs';

const { AnalysisError, CheckError, ReadError, ZelkError } = zelkModule;
const sample1 = projectBytes(join(sourceDir, 'samples/sample1.zlk'));
const sample2 = projectBytes(join(sourceDir, 'samples/sample2.zlk'));
const golden = (name) => projectBytes(join(sourceDir, 'tests/golden', name, 'project.zlk'));

function withProject(bytes, body, options) {
  const project = bytes ? zelk.open(bytes, options) : new zelk.Project();
  try {
    return body(project);
  } finally {
    project.close();
  }
}

describe('a new project', () => {
  test('starts from the program defaults, untitled and unchanged', () => withProject(null, (p) => {
    assert.deepEqual(p.choices, { tailwater: 'channel', barrel: 'box', profile: 'double' });
    assert.equal(p.units, 'english');
    assert.equal(p.fileName, 'UNTITLED');
    assert.equal(p.changed, false);
    assert.equal(p.fields.get('txtDate'), '3/14/2005');
    assert.equal(p.fields.get('txtTWrough'), '0.035');
    assert.equal(p.fields.size, 26);
    assert.equal([...p.fields.keys()][0], 'txtProject');
    assert.equal(p.fields.caption('txtDesDischarge'), 'Design Discharge');
    assert.equal(p.fields.unit('txtDesDischarge'), 'cfs');
    assert.equal(p.lists.get('cboBoxinlet'), 'Wingwall, 1.5:1 Bevel (18-34 deg. Flare)');
  }));

  test('a run of the empty form fails as the program does', () => withProject(null, (p) => {
    assert.throws(() => p.design(), (error) => error instanceof AnalysisError &&
                  error instanceof ZelkError);
  }));
});

describe('typing into the input form', () => {
  test('a number field takes digits and one point; other texts are refused whole', () => {
    withProject(null, (p) => {
      p.fields.set('txtDesDischarge', '450.5');
      assert.equal(p.fields.get('txtDesDischarge'), '450.5');
      assert.equal(p.changed, true);
      for (const text of ['-1', '1e3', '1,5', '1.2.3', ' 4']) {
        assert.throws(() => p.fields.set('txtDesDischarge', text), RangeError, text);
        assert.equal(p.fields.get('txtDesDischarge'), '450.5');
      }
      p.fields.paste('txtDesDischarge', '-1e3');
      assert.equal(p.fields.get('txtDesDischarge'), '-1e3');
    });
  });

  test('a paste into a field comes to what its rules make of it, the field unchanged', () => {
    withProject(null, (p) => {
      const cases = [
        ['txtDesDischarge', ' 12,5\t', '', { text: '12.5' }],
        ['txtDesDischarge', '2.5', '1.', { refused: 'Design Discharge takes one decimal point: "2.5" holds another. Nothing was pasted.' }],
        ['txtDesDischarge', '4O0', '', { refused: 'Design Discharge takes digits and one decimal point: "4O0" holds "O". Nothing was pasted.' }],
        ['txtProject', ' Elk, Creek ', '', { text: ' Elk, Creek ' }],
        ['txtProject', 'Łódź', '', { refused: 'Project cannot hold "Ł": a project file holds the characters of Windows-1252 (Western European) only.' }],
      ];
      for (const [name, pasted, outside, expected] of cases) {
        assert.deepEqual(p.fields.pasteOutcome(name, pasted, outside), expected, pasted);
      }
      assert.equal(p.fields.get('txtDesDischarge'), '');
      assert.match(p.fields.pasteOutcome('txtDesDischarge', '1€').refused, /holds "€"/);
    });
  });

  test('a text field refuses, typed or pasted, what a project file cannot hold, naming field and character', () => {
    withProject(null, (p) => {
      const cases = [
        ['txtProject', 'Café – 5 €', null],
        ['txtStation', 'Sta 1+00 Ω', 'Station or Location cannot hold "Ω": a project file holds the characters of Windows-1252 (Western European) only.'],
        ['txtDate', '1/2/2027 🙂', 'Date cannot hold "🙂": a project file holds the characters of Windows-1252 (Western European) only.'],
      ];
      for (const [name, text, refusal] of cases) {
        assert.equal(p.fields.textRefusal(name, text), refusal, text);
        if (refusal) assert.deepEqual(p.fields.pasteOutcome(name, text), { refused: refusal }, text);
      }
      assert.equal(p.fields.get('txtStation'), '');
    });
  });

  test('leaving the barrel roughness copies it into the outlet roughness', () => {
    withProject(null, (p) => {
      p.fields.set('txtBoxrough', '0.015');
      assert.equal(p.fields.get('txtNOut'), '0.015');
    });
  });

  test('the date field does not count as a change; texts are single-byte (Windows-1252)', () => {
    withProject(null, (p) => {
      p.fields.set('txtDate', '1/2/2030');
      assert.equal(p.changed, false);
      p.fields.set('txtProject', 'Café – 5 € culvert');
      assert.equal(p.fields.get('txtProject'), 'Café – 5 € culvert');
      assert.throws(() => p.fields.set('txtProject', 'Łódź'), /txtProject cannot hold "Ł"/);
      assert.throws(() => p.fields.set('txtProject', 'two\nlines'), RangeError);
    });
  });

  test('names, types and disabled fields are refused', () => {
    withProject(null, (p) => {
      assert.throws(() => p.fields.get('txtNothing'), RangeError);
      assert.throws(() => p.fields.set('txtDesDischarge', 450), TypeError);
      assert.equal(p.fields.enabled('txtDiameter'), false);
      assert.throws(() => p.fields.set('txtDiameter', '4'), /disabled by the options chosen/);
      assert.throws(() => p.fields.delete('txtProject'), TypeError);
    });
  });

  test('keys follow each field\'s keystroke rule', () => {
    withProject(null, (p) => {
      const cases = [
        ['txtDesDischarge', '5', 'accept'], ['txtDesDischarge', 'a', 'beep'],
        ['txtDesDischarge', '-', 'beep'], ['txtDesDischarge', 'Enter', 'next'],
        ['txtDesDischarge', 'Backspace', 'accept'], ['txtProject', 'a', 'accept'],
        ['txtProject', 'Enter', 'next'], ['txtDate', 'Enter', 'accept'],
      ];
      for (const [field, key, outcome] of cases) {
        assert.equal(p.fields.keyOutcome(field, key), outcome, `${key} in ${field}`);
      }
      p.fields.set('txtDesDischarge', '4.5');
      assert.equal(p.fields.keyOutcome('txtDesDischarge', '.'), 'drop');
      assert.throws(() => p.fields.keyOutcome('txtDesDischarge', 'Tab'), RangeError);
    });
  });
});

describe('lists, options and units', () => {
  test('a pipe material loads its inlet types; an entry not offered is refused', () => {
    withProject(null, (p) => {
      p.choose('pipe');
      assert.equal(p.choices.barrel, 'pipe');
      assert.equal(p.fields.enabled('txtDiameter'), true);
      p.lists.set('cboPipematerial', 'Corr. Metal Pipe');
      assert.ok(p.lists.entriesOf('cboBoxinlet').includes('Thin Edge Projecting'));
      assert.throws(() => p.lists.set('cboPipematerial', 'Clay'), /is not an entry of/);
      assert.throws(() => p.choose('oval'), /no option 'oval'/);
    });
  });

  test('clicking the pipe caption also chooses concrete', () => {
    withProject(null, (p) => {
      p.choose('pipe', { label: true });
      assert.equal(p.lists.get('cboPipematerial'), 'Concrete');
    });
  });

  test('the unit menu converts the fields and back', () => withProject(sample1, (p) => {
    p.units = 'metric';
    assert.equal(p.units, 'metric');
    assert.equal(p.fields.unit('txtDesDischarge'), 'cms');
    assert.notEqual(p.fields.get('txtDesDischarge'), '400');
    assert.equal(p.design().display.lblLLLPT, 'cms');
    p.units = 'english';
    assert.equal(Number(p.fields.get('txtDesDischarge')), 400);
    assert.throws(() => { p.units = 'imperial'; }, RangeError);
  }));
});

describe('runs', () => {
  test('the design and range runs of sample 1', () => withProject(sample1, (p) => {
    const design = p.design();
    assert.equal(design.kind, 'design');
    assert.equal(design.display.lblHWdepth, '6.77');
    assert.equal(design.results.JUMP, 'YES');
    assert.equal(design.results.XDIST.length, design.results.NYW);
    const range = p.range();
    assert.equal(range.table.TblDischarge.length, 11);
    // A row button analyses the row's discharge again, as the window shows it.
    const row = p.analyseRow(4);
    assert.equal(row.Q, range.table.TblDischarge[4]);
    assert.equal(row.results.DHW, range.table.TblHW[4]);
    assert.throws(() => p.analyseRow(11), RangeError);
  }));

  test('a row needs a range run first', () => withProject(sample1, (p) => {
    assert.throws(() => p.analyseRow(0), RangeError);
  }));

  test('failures raise their classes with the program\'s messages', () => {
    withProject(sample1, (p) => {
      p.fields.set('txtDesDischarge', '50');
      assert.throws(() => p.design(), (error) => error instanceof CheckError &&
        error.field === 'txtDesDischarge' && /greater than minimum discharge/.test(error.message));
    });
    withProject(golden('check-design-below-minimum'), (p) => {
      assert.throws(() => p.range(), (error) => error instanceof CheckError &&
        error.message === 'Program Error:  Design discharge must be greater than minimum discharge');
    });
    withProject(golden('irregular-banks-on-one-coordinate'), (p) => {
      assert.throws(() => p.design(), (error) => error instanceof AnalysisError &&
        error.message === 'ZELK IS UNABLE TO PERFORM TASK, AN ERROR OCCURED DURING PROCESSING');
    });
    assert.throws(() => zelk.open(golden('read-failure-truncated')), (error) =>
      error instanceof ReadError &&
      error.message === ' Program Error: Input past end of file RadingTheFile ');
    assert.throws(() => zelk.open('a string'), TypeError);
  });
});

describe('files as bytes', () => {
  test('a saved project opens to the same results', () => withProject(sample2, (p) => {
    p.fields.set('txtDesDischarge', '130');
    assert.equal(p.changed, true);
    const bytes = p.save('pine-hollow.zlk');
    assert.ok(bytes instanceof Uint8Array);
    assert.equal(p.fileName, 'pine-hollow.zlk');
    assert.equal(p.untitled, false);
    assert.equal(p.changed, false);
    assert.match(new TextDecoder('latin1').decode(bytes), /^"Sample 2: Pine Hollow road".*\r\n/);
    const again = zelk.open(bytes, { name: 'pine-hollow.zlk' });
    try {
      assert.deepEqual(again.design(), p.design());
    } finally {
      again.close();
    }
  }));

  test('fileBytes gives the bytes of save without saving; saved() then marks the file written', () =>
    withProject(sample2, (p) => {
      p.fields.set('txtDesDischarge', '130');
      const bytes = p.fileBytes('pine-hollow.zlk');
      assert.equal(p.fileName, 'sample2.zlk');
      assert.equal(p.changed, true);
      assert.equal(p.saveQuestion('open') !== '', true);
      p.saved('pine-hollow.zlk');
      assert.equal(p.fileName, 'pine-hollow.zlk');
      assert.equal(p.changed, false);
      assert.deepEqual(bytes, p.save());
      p.markChanged();
      assert.equal(p.changed, true);
      assert.equal(p.fileName, 'pine-hollow.zlk');
    }, { name: 'sample2.zlk' }));

  test('a form that cannot be read is not saved', () => withProject(null, (p) => {
    p.fields.paste('txtDesDischarge', '12abc');
    assert.throws(() => p.save('x.zlk'), CheckError);
    assert.equal(p.fileName, 'UNTITLED');
    assert.equal(p.untitled, true);
  }));

  test('the HY-8 files of the design run', () => withProject(sample1, (p) => {
    const files = p.hy8('Elk.Creek');
    assert.equal(files.name, 'Elk');
    for (const [bytes, lines] of [[files.input, 67], [files.performance, 38]]) {
      const text = new TextDecoder('latin1').decode(bytes);
      assert.equal(text.split('\r\n').length - 1, lines);
    }
    assert.throws(() => p.hy8('a/b'), CheckError);
    assert.throws(() => p.hy8(''), RangeError);
  }));
});

describe('pictures and reports', () => {
  test('plots and report pages come as SVG text', () => withProject(sample2, (p) => {
    for (const kind of zelk.PLOT_KINDS) {
      assert.match(p.plot(kind), /^<\?xml[^]*<svg [^]*Sample 2: Pine Hollow road[^]*<\/svg>\n$/, kind);
    }
    assert.deepEqual(zelk.REPORT_KINDS, ['input', 'output', 'table']);
    assert.match(p.report('output'), /width="816" height="1056"[^]*>Hydraulics Section</);
    assert.match(p.report('table', { organisation: 'Comté roads' }), /width="1056"[^]*>Comté roads</);
    assert.throws(() => p.plot('side-view'), RangeError);
    assert.throws(() => p.report('summary'), RangeError);
    // On A4 the page is the A4 sheet, portrait or (the rating table) landscape.
    assert.match(p.report('output', { paper: 'a4' }), /width="793.7" height="1122.52"/);
    assert.match(p.report('table', { paper: 'A4' }), /width="1122.52" height="793.7"/);
    assert.throws(() => p.report('output', { paper: 'legal' }), /no paper 'legal': letter or a4/);
  }));

  test('a plot follows its run\'s checks', () => {
    withProject(golden('single-box-full-barrel'), (p) => {
      assert.throws(() => p.plot('tailwater'), (error) => error instanceof CheckError &&
        /not offered for a constant tailwater/.test(error.message));
    });
    withProject(golden('check-design-below-minimum'), (p) => {
      assert.throws(() => p.plot('profile'), CheckError);
      assert.throws(() => p.report('table'), CheckError);
    });
  });
});

describe('the irregular channel window', () => {
  test('shows what the project holds and stores what is typed', () => withProject(sample2, (p) => {
    const channel = p.irregularChannel();
    assert.equal(channel.isOpen, true);
    assert.equal(channel.fields.get('txtNIRC'), '8');
    assert.deepEqual(channel.headings, ['Station (ft)', 'Elevation (ft)']);
    assert.equal(channel.isShown('txtCOPT'), false);
    assert.throws(() => channel.fields.set('txtCOPT', '2'), RangeError);
    const before = p.design().results.DTW;
    channel.setCoordinates([[0, 240], [30, 229], [60, 228], [90, 229], [120, 240]]);
    channel.fields.set('txtLLP', '2');
    channel.fields.set('txtRP', '4');
    channel.save();
    assert.equal(channel.isOpen, false);
    assert.notEqual(p.design().results.DTW, before);
    assert.throws(() => channel.fields.get('txtNIRC'), /window is closed/);
  }));

  test('a unit switch converts the section without opening the window', () => withProject(sample2, (p) => {
    p.units = 'metric';
    assert.equal(p.shownIrregularChannel(), null);
    assert.equal(p.irregularWindow(), null);
    assert.equal(p.inputWindow().irregularChannelOpen, false);
    const channel = p.irregularChannel();
    assert.deepEqual(channel.headings, ['Station (m)', 'Elevation (m)']);
    channel.close();
    assert.equal(p.shownIrregularChannel(), null);
  }));

  test('a field that is not a number is not stored', () => withProject(sample2, (p) => {
    const channel = p.irregularChannel();
    channel.fields.set('txtNmain', '');
    assert.throws(() => channel.save(), CheckError);
    assert.equal(channel.isOpen, true);
    channel.fields.set('txtNIRC', '2');
    assert.equal(channel.checkCoordinateCount().length, 1);
    channel.close();
    assert.equal(p.irregularChannel().fields.get('txtNmain'), '0.035');
  }));
});

describe('the windows, as a browser shows them', () => {
  test('the input window: the layout names every field and list once, with the form\'s captions', () => {
    const placed = zelk.layout.groups.flatMap((group) => group.controls)
      .filter((control) => control.kind === 'field' || control.kind === 'list').map((control) => control.name);
    withProject(null, (p) => {
      assert.deepEqual([...placed].sort(), [...p.fields.keys(), ...p.lists.keys()].sort());
      const window = p.inputWindow();
      assert.equal(window.title, 'ZELK : UNTITLED');
      assert.deepEqual(window.fields.txtTWelev, {
        text: '', enabled: false, colour: 'grey', captionEnabled: false, unit: 'ft',
        name: 'Constant Tailwater Elevation (ft)',
      });
      assert.equal(window.lists.cboBoxinlet.entries[window.lists.cboBoxinlet.selected],
        'Wingwall, 1.5:1 Bevel (18-34 deg. Flare)');
    });
    assert.equal(zelk.layout.groups[0].caption, 'Project Data');
    assert.equal(zelk.layout.captions['table.title'], 'Data Output Table');
    assert.match(zelk.helpText, /^OPERATING INSTRUCTIONS /);
    assert.match(zelk.aboutText, /^ZELK \(Zelkara\)\nVersion /);
  });

  test('typing step by step: the focus colour, and the barrel roughness copied on leaving', () =>
    withProject(null, (p) => {
      p.fields.enter('txtBoxrough');
      assert.equal(p.inputWindow().fields.txtBoxrough.colour, 'lightBlue');
      p.fields.edit('txtBoxrough', '0.013');
      assert.equal(p.fields.get('txtNOut'), '0.012');
      p.fields.leave('txtBoxrough');
      assert.equal(p.fields.get('txtNOut'), '0.013');
      assert.equal(p.inputWindow().fields.txtBoxrough.colour, 'white');
      assert.throws(() => p.fields.edit('txtTWelev', '1'), RangeError);
    }));

  test('the result windows show the runs\' texts and switch their units', () => withProject(sample1, (p) => {
    assert.equal(p.analysisWindow(), null);
    const design = p.design();
    const analysis = p.analysisWindow();
    assert.equal(analysis.runKind, 'design');
    const headWater = analysis.fields.find((field) => field.name === 'lblHWdepth');
    assert.deepEqual(headWater, { name: 'lblHWdepth', group: 'Output Data', caption: 'Head Water Depth',
      spokenCaption: 'Head Water Depth', text: design.display.lblHWdepth, unit: 'ft', enabled: true });
    const metric = withProject(sample1, (q) => q.design().display, { metric: true });
    p.resultUnits('analysis', 'metric');
    assert.equal(p.analysisWindow().fields.find((field) => field.name === 'lblHWdepth').text, metric.lblHWdepth);
    p.returnToInputUnits();

    const range = p.range();
    const table = p.tableWindow();
    assert.deepEqual(table.columns.map((column) => column.cells), table.columns.map((column) => range.display[column.name]));
    assert.equal(table.rowCommands[4], `Analyse row 4, ${range.display.lblDischarge[4].trim()} cfs`);
    const row = p.analyseRow(4);
    assert.equal(p.analysisWindow().row, 4);
    assert.equal(p.analysisWindow().fields.find((field) => field.name === 'lblHWdepth').text, row.display.lblHWdepth);
  }));

  test('pictures and reports of the windows as they show', () => withProject(sample1, (p) => {
    assert.throws(() => p.profileView(), RangeError);
    p.design();
    const profile = p.profileView();
    assert.match(profile.svg, /^<\?xml/);
    assert.equal(profile.title, 'Water surface profile');
    assert.equal(profile.rows.filter((row) => row.values.length === 3).length, p.design().results.NYW - 1);
    p.range();
    assert.match(p.ratingCurveView('headwater').title, /HEADWATER/);
    const output = p.windowReport('output');
    assert.equal(output.landscape, false);
    // The analysis window prints what report() prints of the same run, on either paper.
    for (const paper of ['letter', 'a4']) {
      p.design();
      assert.equal(p.windowReport('output', { paper }).svg, p.report('output', { paper }), paper);
    }
    assert.equal(p.windowReport('table').landscape, true);
    assert.equal(p.windowReport('input').message, '');
    const hy8 = p.hy8OfAnalysis('culv.dat');
    assert.equal(hy8.name, 'culv');
    assert.match(hy8.instructions, /type "culv"/);
  }));

  test('the save questions before New, Open and Exit', () => withProject(sample1, (p) => {
    assert.equal(p.saveQuestion('open'), '');
    assert.equal(p.saveQuestion('new'), 'Save current file?');
    p.fields.set('txtProject', 'Changed');
    assert.equal(p.saveQuestion('open'), 'WISH TO SAVE : UNTITLED BEFORE OPENING OTHER FILE ?');
    assert.equal(p.saveQuestion('exit'), 'WISH TO SAVE FILE BEFORE EXITING ?');
  }));
});
