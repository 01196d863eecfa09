// Projects of random shape, size, profile, inlet, discharges and tailwater (a constant
// elevation, a prismatic channel of each shape or an irregular section), entered through the
// module's input form as a user would and saved: most analyse, some fail a check or the
// analysis, as the program's own projects do. Seeded, so that every run makes the same ones.

// A small seeded generator (xorshift128+), the same numbers on every machine.
export function seededRandom(seed) {
  let a = BigInt(seed) | 1n;
  let b = 0x9e3779b97f4a7c15n ^ BigInt(seed);
  const mask = (1n << 64n) - 1n;
  const next = () => {
    let x = a;
    const y = b;
    a = y;
    x = (x ^ (x << 23n)) & mask;
    b = x ^ y ^ (x >> 17n) ^ (y >> 26n);
    return Number(((b + y) & mask) >> 11n) / 2 ** 53;
  };
  return {
    uniform: (low, high) => low + (high - low) * next(),
    logUniform: (low, high) => Math.exp(Math.log(low) + (Math.log(high) - Math.log(low)) * next()),
    pick: (list) => list[Math.floor(next() * list.length)],
    oneIn: (count) => Math.floor(next() * count) === 0,
  };
}

// A positive number as a user types it: digits and a point.
const typed = (value, decimals) => Math.max(0, value).toFixed(decimals);

function enterIrregularChannel(project, random, outletElev) {
  const channel = project.irregularChannel();
  const count = 3 + Math.floor(random.uniform(0, 13));
  const low = Math.floor(random.uniform(1, count - 1));
  const points = [];
  let station = random.uniform(0, 20);
  for (let i = 0; i < count; ++i) {
    const rise = Math.abs(i - low) * random.uniform(0.2, 3) + (i === low ? 0 : random.uniform(0, 1));
    points.push([typed(station, 1), typed(outletElev - random.uniform(0, 2) + rise, 2)]);
    station += random.uniform(2, 40);
  }
  channel.setCoordinates(points);
  // Both boundaries and every roughness are shown with both floodplains (option 2); the
  // option chosen at the end may hide some, whose values then stay as typed.
  channel.option = 2;
  const set = (name, text) => {
    if (channel.isShown(name)) channel.fields.set(name, text);
  };
  const left = 1 + Math.floor(random.uniform(0, Math.max(1, low)));
  set('txtLLP', String(left));
  set('txtRP', String(Math.min(count, low + 1 + Math.floor(random.uniform(0, count - low)))));
  for (const name of ['txtNleft', 'txtNmain', 'txtNright']) {
    set(name, typed(random.uniform(0.02, 0.1), 3));
  }
  set('txtSlope', typed(random.logUniform(0.0005, 0.05), 4));
  channel.option = 1 + Math.floor(random.uniform(0, 4));
  channel.save();
}

function enterProject(project, random, index) {
  const type = (name, text) => {
    if (project.fields.enabled(name)) project.fields.set(name, text);
  };
  type('txtProject', `Generated ${index}`);
  type('txtStation', `Sta ${index}+00`);
  type('txtDate', '3/14/2005');

  const isPipe = random.oneIn(2);
  let area;
  if (isPipe) {
    project.choose('pipe');
    project.lists.set('cboPipematerial', random.pick(project.lists.entriesOf('cboPipematerial')));
    const diameter = random.uniform(1.5, 10);
    type('txtDiameter', typed(diameter, 2));
    area = (Math.PI * diameter * diameter) / 4;
  } else {
    project.choose('box');
    const span = random.uniform(2, 12);
    const rise = random.uniform(2, 10);
    type('txtSpan', typed(span, 2));
    type('txtRise', typed(rise, 2));
    area = span * rise;
  }
  project.lists.set('cboBoxinlet', random.pick(project.lists.entriesOf('cboBoxinlet')));
  const barrels = 1 + Math.floor(random.uniform(0, 3));
  type('txtBarrels', String(barrels));
  type('txtBoxrough', typed(random.uniform(0.011, 0.03), 3));
  if (random.oneIn(3)) type('txtNOut', typed(random.uniform(0.011, 0.03), 3));

  const isSingle = random.oneIn(3);
  project.choose(isSingle ? 'single' : 'double');
  const inletSta = random.uniform(0, 200);
  const inletElev = random.uniform(300, 1000);
  const inletLen = isSingle ? 0 : random.uniform(5, 60);
  const steepLen = random.uniform(10, 150);
  const outletLen = random.uniform(20, 300);
  const upperElev = inletElev - inletLen * random.uniform(0, 0.05);
  const lowerElev = upperElev - steepLen * random.uniform(0.02, 0.7);
  const outletElev = lowerElev - outletLen * random.uniform(-0.01, 0.04);
  type('txtInletsta', typed(inletSta, 2));
  type('txtInletelev', typed(inletElev, 2));
  type('txtUppersta', typed(inletSta + inletLen, 2));
  type('txtUpperelev', typed(upperElev, 2));
  type('txtLowersta', typed(inletSta + inletLen + steepLen, 2));
  type('txtLowerelev', typed(lowerElev, 2));
  type('txtOutletsta', typed(inletSta + inletLen + steepLen + outletLen, 2));
  type('txtOutletelev', typed(outletElev, 2));

  const design = area * barrels * random.logUniform(0.3, 25);
  type('txtDesDischarge', typed(design, 1));
  type('txtMinDischarge', random.oneIn(5) ? '0' : typed(design * random.uniform(0.1, 0.9), 1));
  type('txtMaxDischarge', typed(design * random.uniform(1.05, 5), 1));

  // Now and then a fault a check or the analysis stops at.
  if (random.oneIn(10)) {
    const fault = random.pick(['discharges', 'steep', 'stations', 'size']);
    if (fault === 'discharges') type('txtMinDischarge', typed(design * 1.5, 1));
    if (fault === 'steep') type('txtLowerelev', typed(upperElev - steepLen * 1.8, 2));
    if (fault === 'stations') type('txtOutletsta', typed(inletSta + inletLen, 2));
    if (fault === 'size') type(isPipe ? 'txtDiameter' : 'txtRise', '0');
  }

  const tailwater = random.pick(['constant', 'channel', 'channel', 'irregular']);
  project.choose(tailwater);
  if (tailwater === 'constant') {
    type('txtTWelev', typed(outletElev + random.uniform(-2, 12), 2));
  } else if (tailwater === 'channel') {
    project.lists.set('cboTWshape', random.pick(project.lists.entriesOf('cboTWshape')));
    type('txtTWleftside', typed(random.uniform(0, 4), 1));
    type('txtTWrightside', typed(random.uniform(0, 4), 1));
    type('txtTWbottom', typed(random.uniform(2, 40), 1));
    type('txtTWslope', typed(random.logUniform(0.0005, 0.05), 4));
    if (random.oneIn(2)) {
      project.lists.set('cboTWMaterial', random.pick(project.lists.entriesOf('cboTWMaterial')));
    } else {
      type('txtTWrough', typed(random.uniform(0.012, 0.1), 3));
    }
  } else {
    enterIrregularChannel(project, random, outletElev);
  }
}

// `count` projects: {name, bytes, metric}, a quarter of them opened metric.
export function generatedProjects(zelk, count, seed = 20250314) {
  const random = seededRandom(seed);
  const projects = [];
  for (let index = 0; index < count; ++index) {
    const project = new zelk.Project();
    try {
      enterProject(project, random, index);
      const name = `generated-${String(index).padStart(3, '0')}.zlk`;
      projects.push({ name, bytes: project.save(name), metric: random.oneIn(4) });
    } finally {
      project.close();
    }
  }
  return projects;
}
