// The event page's charts: one stacked bar per day, a colour per destination, from the numbers
// the page carries (the tables below each chart hold the same). Without Chart.js the tables
// stay.
( function () {
	'use strict';
	var source = document.getElementById( 'ravok-chart-data' );
	if ( ! source || typeof window.Chart === 'undefined' ) {
		return;
	}
	var data = JSON.parse( source.textContent );
	var colours = [ '#2271b1', '#d63638', '#00a32a', '#dba617', '#8c5fc7', '#e66f00', '#1d7f7f', '#6c7781' ];
	Object.keys( data.charts ).forEach( function ( key ) {
		var canvas = document.getElementById( 'ravok-chart-' + key );
		if ( ! canvas ) {
			return;
		}
		var chart = data.charts[ key ];
		new window.Chart( canvas, {
			type: 'bar',
			data: {
				labels: data.days,
				datasets: chart.series.map( function ( series, i ) {
					return { label: series.label, data: series.data, backgroundColor: colours[ i % colours.length ] };
				} ),
			},
			options: {
				animation: false,
				scales: { x: { stacked: true }, y: { stacked: true, beginAtZero: true, ticks: { precision: 0 } } },
			},
		} );
	} );
}() );
